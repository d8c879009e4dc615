/*
 * Reads the first 19 characters at fixed positions, then moves `at` over the optional fraction and
 * the required offset, and counts the days with the std::chrono calendar. A part that does not fit
 * ends the parse with no value, and nothing may follow the offset.
 */
#include "core/text/parse_timestamp_ms.h"

#include <chrono>
#include <cstdint>

#include "core/text/white_space.h"

namespace tovrin {

namespace {

// A sign or a space fails like any other non-digit. After a failure `out` may hold a partial
// number, so it counts only when the result is true.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::optional<double> parse_timestamp_ms(std::string_view text) {
    text = trim_white_space(text);
    int year, month, day, hour, minute, second;
    // The size is tested before the first text[...], as the separators are read by index without a
    // check of their own.
    if (!digits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' ||
        !digits(text, 5, 2, month) || text[7] != '-' || !digits(text, 8, 2, day) ||
        (text[10] != 'T' && text[10] != 't' && text[10] != ' ') || !digits(text, 11, 2, hour) ||
        text[13] != ':' || !digits(text, 14, 2, minute) || text[16] != ':' ||
        !digits(text, 17, 2, second))
        return std::nullopt;
    std::size_t at = 19;
    std::int64_t millis = 0;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const std::size_t start = at;
        int place = 100;
        // `place` goes 100, 10, 1, 0, so digits from the fourth on must still be digits but add
        // nothing: ".1239" gives 123.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            millis += (text[at] - '0') * place;
            place /= 10;
            ++at;
        }
        if (at == start) return std::nullopt;
    }
    int offset_minutes = 0;
    if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int offset_hours, offset_mins;
        if (!digits(text, at + 1, 2, offset_hours) || at + 3 >= text.size() ||
            text[at + 3] != ':' || !digits(text, at + 4, 2, offset_mins) || offset_hours > 23 ||
            offset_mins > 59)
            return std::nullopt;
        // The sign covers the minutes as well as the hours: "-05:30" gives -330.
        offset_minutes = (offset_hours * 60 + offset_mins) * (text[at] == '-' ? -1 : 1);
        at += 6;
    } else {
        return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;

    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), std::chrono::month(month),
                              std::chrono::day(day)};
    // Second 60 stands for a leap second, as RFC 3339 allows.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
    const std::int64_t days = sys_days(date).time_since_epoch().count();
    // Local time less its offset is UTC: 02:00 at +02:00 is 00:00Z.
    const std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second -
                                 static_cast<std::int64_t>(offset_minutes) * 60;
    return static_cast<double>(seconds * 1000 + millis);
}

}  // namespace tovrin
