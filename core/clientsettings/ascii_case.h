// Comparison of texts ignoring ASCII letter case (only A to Z fold onto a to z; every other byte
// must match exactly), as the game's settings keys and mod entries are compared. Pure; any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace tovrin::clientsettings_detail {

constexpr char fold_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

constexpr bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold_ascii(a[i]) != fold_ascii(b[i])) return false;
    }
    return true;
}

}  // namespace tovrin::clientsettings_detail
