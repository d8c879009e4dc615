#include "core/fsutil/temporary_name.h"

#include <fmt/format.h>

#include "core/text/utf8.h"

namespace tovrin {

namespace {

// Takes the decimal number at the front of `text`; none when there is no digit.
std::optional<long> take_number(std::string_view& text) {
    std::size_t digits = 0;
    long value = 0;
    while (digits < text.size() && digits < 18 && text[digits] >= '0' && text[digits] <= '9')
        value = value * 10 + (text[digits++] - '0');
    if (digits == 0) return std::nullopt;
    text.remove_prefix(digits);
    return value;
}

bool take(std::string_view& text, std::string_view part) {
    if (!text.starts_with(part)) return false;
    text.remove_prefix(part.size());
    return true;
}

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

std::string temporary_name(std::string_view target_name, long pid, std::uint64_t counter,
                           std::uint32_t random_bits) {
    return fmt::format(".{}.{}-{}-{:08x}.tmp", take_chars(target_name, 64), pid, counter,
                       random_bits);
}

std::optional<long> writer_of_temporary(std::string_view name, std::string_view target_name) {
    if (!take(name, ".") || !take(name, take_chars(target_name, 64)) || !take(name, "."))
        return std::nullopt;
    const auto pid = take_number(name);
    if (!pid || !take(name, "-") || !take_number(name) || !take(name, "-")) return std::nullopt;
    if (name.size() != 8 + 4 || !name.ends_with(".tmp")) return std::nullopt;
    for (char c : name.substr(0, 8)) {
        if (!is_hex(c)) return std::nullopt;
    }
    return pid;
}

}  // namespace tovrin
