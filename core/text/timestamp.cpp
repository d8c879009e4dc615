/*
 * Reads the text from left to right with one cursor, `pos`, which read_digits and read_char move
 * only when they succeed, so their calls chain with || and stop at the first mismatch. The fields
 * are checked against the calendar before any date arithmetic; then the date becomes a day count
 * by integer formulas and the offset is taken off.
 */
#include "core/text/timestamp.h"

#include <cmath>
#include <cstdint>

#include "core/text/white_space.h"

namespace tovrin {

namespace {

// Reads exactly `count` ASCII digits at `pos`.
bool read_digits(std::string_view text, std::size_t& pos, int count, int& out) {
    if (pos + static_cast<std::size_t>(count) > text.size()) return false;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char c = text[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(count);
    out = value;
    return true;
}

bool read_char(std::string_view text, std::size_t& pos, char expected) {
    if (pos >= text.size() || text[pos] != expected) return false;
    ++pos;
    return true;
}

bool is_leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, as it indexes the table; the caller tests it earlier in the same
// condition.
int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
std::int64_t days_from_civil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    const int y = month <= 2 ? year - 1 : year;
    // An era is 400 years, or 146097 days. The - 399 rounds the division down for year -1, which
    // January and February of year 0000 give.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int year_of_era = y - era * 400;
    // March is month 0 here, and (153 * m + 2) / 5 is the number of days before month m: 0, 31,
    // 61, 92 and so on.
    const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // 1970-01-01 falls in era 4 on day 135080, and 4 * 146097 + 135080 = 719468, so that date
    // gives 0.
    return static_cast<std::int64_t>(era) * 146097 + day_of_era - 719468;
}

}  // namespace

std::optional<double> parse_timestamp_ms(std::string_view raw) {
    const std::string_view text = trim_white_space(raw);
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!read_digits(text, pos, 4, year) || !read_char(text, pos, '-') ||
        !read_digits(text, pos, 2, month) || !read_char(text, pos, '-') ||
        !read_digits(text, pos, 2, day))
        return std::nullopt;
    if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' '))
        return std::nullopt;
    ++pos;
    if (!read_digits(text, pos, 2, hour) || !read_char(text, pos, ':') ||
        !read_digits(text, pos, 2, minute) || !read_char(text, pos, ':') ||
        !read_digits(text, pos, 2, second))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 ||
        minute > 59 || second > 60)
        return std::nullopt;

    std::int64_t millis = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        const std::size_t start = pos;
        int scale = 100;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // `scale` is 0 after three digits, so a fraction of any length cannot overflow: ".5"
            // gives 500 and ".1239" gives 123.
            millis += (text[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
        if (pos == start) return std::nullopt;
    }

    int offset_minutes = 0;
    if (pos < text.size() && (text[pos] == 'Z' || text[pos] == 'z')) {
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int offset_hours, offset_mins;
        if (!read_digits(text, pos, 2, offset_hours) || !read_char(text, pos, ':') ||
            !read_digits(text, pos, 2, offset_mins) || offset_hours > 23 || offset_mins > 59)
            return std::nullopt;
        offset_minutes = sign * (offset_hours * 60 + offset_mins);
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;

    // The offset says how far local time is ahead of UTC, so it is subtracted:
    // 1970-01-01T01:00:00+01:00 gives 0.
    const std::int64_t seconds = days_from_civil(year, month, day) * 86400 + hour * 3600 +
                                 minute * 60 + second - offset_minutes * 60;
    // The fraction counts forward before 1970 too: 1969-12-31T23:59:59.5Z is -1000 + 500 = -500.
    return static_cast<double>(seconds * 1000 + millis);
}

}  // namespace tovrin
