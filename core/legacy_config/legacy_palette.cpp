/*
 * Checks a colour text completely before converting any of it, so the hex helpers only see valid
 * digits and other text gives nothing. Variable names are built separately, in one pass over the
 * key that remembers just the preceding character.
 */
#include "core/legacy_config/legacy_palette.h"

#include <fmt/format.h>

#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin {

namespace {

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Needs a hexadecimal digit, which the caller has checked: 'C' gives 2 + 10 = 12.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return ascii_lower(c) - 'a' + 10;
}

// Reads exactly two digits, so the view must hold at least two: "7F" gives 7 * 16 + 15 = 127.
int hex_byte(std::string_view digits) { return hex_value(digits[0]) * 16 + hex_value(digits[1]); }

bool is_lower_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// "#" and the hex digits in lower case.
std::string hash_colour(std::string_view hex_digits) {
    std::string colour(1, '#');
    colour += ascii_lowercase(hex_digits);
    return colour;
}

}  // namespace

std::optional<std::string> legacy_palette_colour(std::string_view text) {
    std::string_view digits = trim_white_space(text);
    while (digits.starts_with('#')) digits.remove_prefix(1);
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    for (char c : digits) {
        if (!is_hex_digit(c)) return std::nullopt;
    }
    if (digits.size() == 6) return hash_colour(digits);
    // Alpha comes first in the 8-digit form: "80FF0000" has alpha 128 and gives "rgba(255, 0, 0,
    // 0.502)".
    const int alpha = hex_byte(digits.substr(0, 2));
    const std::string_view rgb = digits.substr(2);
    if (alpha == 0xFF) return hash_colour(rgb);
    return fmt::format("rgba({}, {}, {}, {:.3f})", hex_byte(rgb.substr(0, 2)),
                       hex_byte(rgb.substr(2, 2)), hex_byte(rgb.substr(4, 2)), alpha / 255.0);
}

std::string legacy_palette_name(std::string_view key) {
    std::string name = "--";
    char previous = '.';  // the character before, within the same piece ("." at a piece's start)
    for (const char c : key) {
        if (c == '.') {
            name += '-';
        } else {
            // A run of capitals is not split: "UIScale" gives "--uiscale".
            if (c >= 'A' && c <= 'Z' && is_lower_or_digit(previous)) name += '-';
            name += ascii_lower(c);
        }
        previous = c;
    }
    return name;
}

}  // namespace tovrin
