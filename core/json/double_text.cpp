/*
 * Splits the shortest scientific form of a double into sign, digits and exponent, then lays the
 * digits out again as plain decimal or with an exponent. The digits are never changed, only moved
 * around the point, so the text still reads back as the same value.
 */
#include "core/json/double_text.h"

#include <charconv>
#include <string_view>

namespace tovrin::json::detail {

std::string double_text(double value) {
    // to_chars gives the shortest round-trip digits; only their layout is ours.
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));

    std::string out;
    if (scientific.front() == '-') {
        out += '-';
        scientific.remove_prefix(1);
    }
    const std::size_t e = scientific.find('e');
    std::string digits(1, scientific.front());
    if (e > 1) digits.append(scientific.substr(2, e - 2));
    std::string_view exponent_text = scientific.substr(e + 1);
    // from_chars accepts a minus but no plus, so the plus has to go first.
    if (exponent_text.front() == '+') exponent_text.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

    // value = 0.<digits> x 10^point
    const int length = static_cast<int>(digits.size());
    // For 1500 the digits are "15" and the exponent 3, so point is 4: two zeros are appended and
    // the result is "1500.0". For 0.001, point is -2 and two zeros go between "0." and "1".
    const int point = exponent + 1;
    if (point >= length && point <= 16) {
        out += digits;
        out.append(static_cast<std::size_t>(point - length), '0');
        out += ".0";
    } else if (point > 0 && point <= 16) {
        out.append(digits, 0, static_cast<std::size_t>(point));
        out += '.';
        out.append(digits, static_cast<std::size_t>(point));
    } else if (point > -5 && point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else {
        out += digits.front();
        if (length > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'e';
        out += std::to_string(point - 1);
    }
    return out;
}

}  // namespace tovrin::json::detail
