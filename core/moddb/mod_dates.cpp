/*
 * Turns two text formats into Unix time by cutting them into pieces, reading each piece strictly
 * and counting days with days_from_civil. The Mod DB parser is the looser one, with optional time
 * parts and a fractional second; the log parser demands digits alone and a date that exists. Both
 * check the month and limit the year before they do arithmetic, which keeps the day count within
 * 64 bits. The pieces are views into the caller's text, so nothing here may outlive it.
 */
#include "core/moddb/mod_dates.h"

#include <charconv>
#include <string>
#include <vector>

#include "core/text/utf8.h"
#include "core/text/white_space.h"

namespace tovrin::moddb {

namespace {

// Keeps empty pieces, so "1--2" gives three, and yields at least one piece even for empty text.
// The date parser relies on that when it reads clock[0] without a size check.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string_view::npos ? text.npos : at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + 1;
    }
}

// A decimal signed 64-bit integer, an optional sign included, nothing else.
std::optional<std::int64_t> read_integer(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A decimal number that may carry a fraction.
std::optional<double> read_number(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // std::from_chars would also accept "inf" and "nan"; this character filter keeps them out.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E'))
            return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Refuses the signs that read_integer allows, so "+5" and "-5" are absent here.
std::optional<std::int64_t> read_digits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return read_integer(text);
}

bool is_leap(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be within 1..12, as it indexes the table.
std::int64_t days_in_month(std::int64_t year, std::int64_t month) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : lengths[month - 1];
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t pos = 0;
    std::size_t word_start = std::string_view::npos;
    while (pos < text.size()) {
        // The position before decoding is where a word ends or starts; `pos` has already moved
        // past the code point, which may be several bytes long.
        const std::size_t at = pos;
        const char32_t cp = next_code_point(text, pos);
        if (is_white_space(cp)) {
            if (word_start != std::string_view::npos) out.push_back(text.substr(word_start, at - word_start));
            word_start = std::string_view::npos;
        } else if (word_start == std::string_view::npos) {
            word_start = at;
        }
    }
    // A word that runs to the end of the text has no white space after it to close it.
    if (word_start != std::string_view::npos) out.push_back(text.substr(word_start));
    return out;
}

}  // namespace

std::int64_t days_from_civil(std::int64_t y, std::int64_t m, std::int64_t d) {
    // Years are counted from March, so that a leap day falls at the very end of a year; January
    // and February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Division rounds toward zero, so negative years are shifted to round down: year -1 gives era
    // -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days, and the last constant moves day 0 to 1970-01-01. For
    // that date y is 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

std::optional<double> parse_mod_db_date(std::string_view text) {
    text = trim_white_space(text);
    while (!text.empty() && text.back() == 'Z') text.remove_suffix(1);
    const auto split_at = text.find_first_of(" T");
    const std::string_view date_part = text.substr(0, split_at);
    const bool has_time = split_at != std::string_view::npos;
    const std::string_view time_part = has_time ? text.substr(split_at + 1) : std::string_view();

    const auto date = split(date_part, '-');
    // A year with a leading minus adds an empty first piece, making four, and is therefore absent.
    if (date.size() != 3) return std::nullopt;
    const auto year = read_integer(date[0]);
    const auto month = read_integer(date[1]);
    const auto day = read_integer(date[2]);
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    // Years this far out would overflow the day count; no Mod DB date is near them.
    if (*year < -1000000000 || *year > 1000000000) return std::nullopt;

    double hour = 0, minute = 0, second = 0;
    if (has_time) {
        const auto clock = split(time_part.substr(0, time_part.find('+')), ':');
        const auto h = read_integer(clock[0]);
        if (!h) return std::nullopt;
        hour = static_cast<double>(*h);
        // Minutes and seconds may be missing and then stay 0, so "12" reads as 12:00:00. A part
        // that is present but unreadable makes the whole date absent.
        if (clock.size() > 1) {
            const auto m = read_integer(clock[1]);
            if (!m) return std::nullopt;
            minute = static_cast<double>(*m);
        }
        if (clock.size() > 2) {
            const auto s = read_number(clock[2]);
            if (!s) return std::nullopt;
            second = *s;
        }
    }
    const double days = static_cast<double>(days_from_civil(*year, *month, *day));
    // For "2024-05-03 12:34:56" there are 19846 days and 45296 seconds, which gives 1714739696000.
    return ((days * 86400.0 + hour * 3600.0 + minute * 60.0) + second) * 1000.0;
}

std::optional<std::int64_t> parse_log_time(std::string_view text) {
    const auto parts = words(text);
    if (parts.size() < 2) return std::nullopt;
    const auto date = split(parts[0], '.');
    const auto clock = split(parts[1], ':');
    if (date.size() < 3 || clock.size() < 3) return std::nullopt;
    const auto day = read_digits(date[0]);
    const auto month = read_digits(date[1]);
    const auto year = read_digits(date[2]);
    const auto hour = read_digits(clock[0]);
    const auto minute = read_digits(clock[1]);
    const auto second = read_digits(clock[2]);
    if (!day || !month || !year || !hour || !minute || !second) return std::nullopt;
    // Has to precede the day check below, because days_in_month indexes its table by month.
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *year > 1000000000) return std::nullopt;
    // 29.02.2024 passes and 29.02.2023 is absent.
    if (*day > days_in_month(*year, *month)) return std::nullopt;
    if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    // "26.12.2026 04:00:34" is day 20813 plus 14434 seconds, giving 1798257634.
    return days_from_civil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second;
}

}  // namespace tovrin::moddb
