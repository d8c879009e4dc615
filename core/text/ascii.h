// ASCII-only case folding: only A to Z fold onto a to z, every other byte (UTF-8 sequences
// included) must match exactly. The manager's file formats and the game compare ids and keys this
// way, so full Unicode folding would give different answers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tovrin {

constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

inline std::string ascii_lowercase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

constexpr bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

}  // namespace tovrin
