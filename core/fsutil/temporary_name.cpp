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

// The process id of the tail "." + pid + "-" + counter + "-" + eight hex digits + ".tmp".
std::optional<long> writer_of_tail(std::string_view tail) {
    if (!take(tail, ".")) return std::nullopt;
    const auto pid = take_number(tail);
    if (!pid || !take(tail, "-") || !take_number(tail) || !take(tail, "-")) return std::nullopt;
    if (tail.size() != 8 + 4 || !tail.ends_with(".tmp")) return std::nullopt;
    for (char c : tail.substr(0, 8)) {
        if (!is_hex(c)) return std::nullopt;
    }
    return pid;
}

}  // namespace

std::string temporary_name(std::string_view target_name, long pid, std::uint64_t counter,
                           std::uint32_t random_bits) {
    return fmt::format(".{}.{}-{}-{:08x}.tmp", take_chars(target_name, 64), pid, counter,
                       random_bits);
}

std::optional<long> writer_of_temporary(std::string_view name, std::string_view target_name) {
    if (!take(name, ".") || !take(name, take_chars(target_name, 64))) return std::nullopt;
    return writer_of_tail(name);
}

std::optional<long> writer_of_any_temporary(std::string_view name) {
    // The target's part may hold dots itself: the tail starts at the dot before the process id,
    // the second dot from the end.
    if (!take(name, ".")) return std::nullopt;
    std::size_t at = name.size();
    for (int dots = 0; dots < 2; ++dots) {
        if (at == 0) return std::nullopt;
        at = name.rfind('.', at - 1);
        if (at == std::string_view::npos) return std::nullopt;
    }
    if (at == 0) return std::nullopt;
    return writer_of_tail(name.substr(at));
}

}  // namespace tovrin
