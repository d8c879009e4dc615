/*
 * Reads one number at a byte position and gives its value with the offset just past it, or a
 * failure with the offset it refers to. The sign is taken first, then JSON5 words and hexadecimal
 * are tried before the decimal path. That path checks the grammar while it splits the literal into
 * parts, and converts only afterwards, so from_chars is never what decides which forms are
 * accepted. The sign is kept apart from the digits and applied last, which lets -0 come out as a
 * double.
 */
#include "core/json/number_reader.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace tovrin::json::detail {

namespace {

constexpr char kEndMessage[] = "EOF while parsing a value";
constexpr char kInvalidMessage[] = "invalid number";

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex_digit(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The parts of a decimal literal, sign excluded.
struct DecimalParts {
    std::string_view integer;   // digits before the point, maybe empty in JSON5
    std::string_view fraction;  // digits after the point
    long long exponent = 0;     // saturated; only its size class matters beyond the double range
    bool is_float = false;      // has a point or an exponent
};

// Text that stops too early is told apart from a wrong character by the position alone.
ReadFailure failure_at(std::string_view text, std::size_t pos) {
    return ReadFailure{pos >= text.size() ? kEndMessage : kInvalidMessage, pos};
}

std::size_t skip_digits(std::string_view text, std::size_t pos) {
    while (pos < text.size() && is_digit(text[pos])) ++pos;
    return pos;
}

// Stops taking digits once the value has nine significant ones, so it stays at or below 999999999
// and can't overflow however long the exponent is.
long long saturated_exponent(std::string_view digits, bool negative) {
    long long value = 0;
    for (char c : digits) {
        if (value < 100000000) value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// Whether a literal that from_chars found out of range is too large (rather than too small):
// the position of its first significant digit relative to the decimal point decides.
bool is_too_large(const DecimalParts& parts) {
    // Counts the places from the first nonzero digit to the point: 1 for "1", -2 for "0.001". With
    // the exponent added, 1e400 gives 401 and is too large, while 0.001e-400 gives -402 and is too
    // small.
    long long magnitude = 0;
    const std::size_t first = parts.integer.find_first_not_of('0');
    if (first != std::string_view::npos) {
        magnitude = static_cast<long long>(parts.integer.size() - first);
    } else {
        const std::size_t nonzero = parts.fraction.find_first_not_of('0');
        if (nonzero == std::string_view::npos) return false;
        magnitude = -static_cast<long long>(nonzero);
    }
    return magnitude + parts.exponent > 0;
}

// Integers have no negative zero, so -0 has to become a double. A magnitude that fits 64 unsigned
// bits but lies below the int64 range when negated also becomes a double.
Json signed_integer(std::uint64_t magnitude, bool negative) {
    if (!negative) return Json(magnitude);
    if (magnitude == 0) return Json(-0.0);
    constexpr std::uint64_t kMinMagnitude =
        static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
    if (magnitude < kMinMagnitude) return Json(-static_cast<std::int64_t>(magnitude));
    // 2^63 has no positive int64 counterpart to negate, so the minimum is returned directly:
    // -9223372036854775808 stays an integer, and one less becomes a double.
    if (magnitude == kMinMagnitude) return Json(std::numeric_limits<std::int64_t>::min());
    return Json(-static_cast<double>(magnitude));
}

std::variant<NumberRead, ReadFailure> decimal_value(std::string_view text, std::size_t start,
                                                    std::size_t end, const DecimalParts& parts,
                                                    bool negative, Grammar grammar) {
    const std::string_view literal = text.substr(start, end - start);
    // An integer too big for 64 bits falls through to the double conversion below instead of
    // failing.
    if (!parts.is_float) {
        std::uint64_t magnitude = 0;
        const auto [ptr, ec] =
            std::from_chars(literal.data(), literal.data() + literal.size(), magnitude);
        if (ec == std::errc()) return NumberRead{signed_integer(magnitude, negative), end};
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    // from_chars reports overflow and underflow with the same code and leaves value untouched, so
    // the parts have to tell which it was. Strict JSON refuses an overflow, JSON5 makes it
    // infinity; underflow is zero in both, and -1e-400 ends as -0.0.
    if (ec == std::errc::result_out_of_range) {
        if (is_too_large(parts)) {
            if (grammar == Grammar::Strict) return ReadFailure{"number out of range", start};
            value = std::numeric_limits<double>::infinity();
        } else {
            value = 0.0;
        }
    } else if (ec != std::errc()) {
        return ReadFailure{kInvalidMessage, start};
    }
    return NumberRead{Json(negative ? -value : value), end};
}

// Expects pos just past any sign. Scanning stops at the first character that can't continue the
// number, and what follows is left to the caller.
std::variant<NumberRead, ReadFailure> read_decimal(std::string_view text, std::size_t pos,
                                                   bool negative, Grammar grammar) {
    const bool json5 = grammar == Grammar::Json5;
    const std::size_t start = pos;
    DecimalParts parts;
    if (pos < text.size() && text[pos] == '0') {
        ++pos;
        // A leading zero must stand alone: "01" fails at the offset of the 1.
        if (pos < text.size() && is_digit(text[pos])) return ReadFailure{kInvalidMessage, pos};
    } else if (pos < text.size() && is_digit(text[pos])) {
        pos = skip_digits(text, pos);
    } else if (!(json5 && pos < text.size() && text[pos] == '.')) {
        return failure_at(text, pos);
    }
    // Empty for a JSON5 literal such as ".5"; the check after the point relies on that to refuse a
    // lone ".".
    parts.integer = text.substr(start, pos - start);
    if (pos < text.size() && text[pos] == '.') {
        parts.is_float = true;
        const std::size_t fraction_start = ++pos;
        pos = skip_digits(text, pos);
        parts.fraction = text.substr(fraction_start, pos - fraction_start);
        // "5." is JSON5, ".5" too, but a point needs digits on one side at least.
        if (parts.fraction.empty() && (!json5 || parts.integer.empty()))
            return failure_at(text, pos);
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        parts.is_float = true;
        ++pos;
        bool exponent_negative = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            exponent_negative = text[pos++] == '-';
        const std::size_t digits_start = pos;
        pos = skip_digits(text, pos);
        // An exponent needs a digit: "1e" fails as an unexpected end, "1ex" as an invalid number
        // at the x.
        if (pos == digits_start) return failure_at(text, pos);
        parts.exponent =
            saturated_exponent(text.substr(digits_start, pos - digits_start), exponent_negative);
    }
    return decimal_value(text, start, pos, parts, negative, grammar);
}

// Expects pos just past the "0x", since from_chars takes hexadecimal digits without a prefix. The
// sign is handled as for decimals, so -0x0 is also the double -0.0.
std::variant<NumberRead, ReadFailure> read_hex(std::string_view text, std::size_t pos,
                                               bool negative) {
    const std::size_t digits_start = pos;
    while (pos < text.size() && is_hex_digit(text[pos])) ++pos;
    if (pos == digits_start) return failure_at(text, pos);
    const std::string_view digits = text.substr(digits_start, pos - digits_start);
    std::uint64_t magnitude = 0;
    const auto [ptr, ec] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, 16);
    if (ec == std::errc()) return NumberRead{signed_integer(magnitude, negative), pos};
    // Too many digits for 64 bits: the nearest double, as JavaScript reads it.
    double value = std::numeric_limits<double>::infinity();
    (void)std::from_chars(digits.data(), digits.data() + digits.size(), value,
                          std::chars_format::hex);
    // When the digits exceed even the double range, from_chars leaves value as it was set, so the
    // result is infinity.
    return NumberRead{Json(negative ? -value : value), pos};
}

// Matches the word letter by letter so that the failure points at the exact spot: "Inf" is an
// unexpected end, "Inx" fails at the x. Characters after the word are not looked at.
std::variant<NumberRead, ReadFailure> read_word(std::string_view text, std::size_t pos,
                                                std::string_view word, double value) {
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (pos + i >= text.size()) return ReadFailure{kEndMessage, text.size()};
        if (text[pos + i] != word[i]) return ReadFailure{"expected ident", pos + i};
    }
    return NumberRead{Json(value), pos + word.size()};
}

}  // namespace

std::variant<NumberRead, ReadFailure> read_number(std::string_view text, std::size_t pos,
                                                  Grammar grammar) {
    const bool json5 = grammar == Grammar::Json5;
    bool negative = false;
    // In strict JSON a plus is not consumed here, so read_decimal meets it and reports an invalid
    // number.
    if (pos < text.size() && (text[pos] == '-' || (json5 && text[pos] == '+')))
        negative = text[pos++] == '-';
    if (pos >= text.size()) return ReadFailure{kEndMessage, pos};
    if (json5) {
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        if (text[pos] == 'I')
            return read_word(text, pos, "Infinity", negative ? -kInfinity : kInfinity);
        // A sign before NaN is accepted but has no effect on the value.
        if (text[pos] == 'N')
            return read_word(text, pos, "NaN", std::numeric_limits<double>::quiet_NaN());
        // Must come before read_decimal, which would take the 0 as a complete number and stop at
        // the x.
        if (text[pos] == '0' && pos + 1 < text.size() &&
            (text[pos + 1] == 'x' || text[pos + 1] == 'X'))
            return read_hex(text, pos + 2, negative);
    }
    return read_decimal(text, pos, negative, grammar);
}

}  // namespace tovrin::json::detail
