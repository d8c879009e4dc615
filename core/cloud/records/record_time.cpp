/*
 * Writes points in time as UTC text in three forms. Each writer goes through split, which yields
 * the calendar date and the nanoseconds below the second, and date_and_time, which writes the part
 * they share; they differ in the fraction and the suffix. Only expiration_text starts from a bare
 * number, and it alone tests the range.
 */
#include "core/cloud/records/record_time.h"

#include <cmath>
#include <ctime>

#include <fmt/format.h>

namespace tovrin::cloud {

namespace {

struct Split {
    std::tm date{};
    long long nanos = 0;  // below the second
    bool ok = false;
};

Split split(long long seconds, long long nanos) {
    Split out;
    const auto t = static_cast<std::time_t>(seconds);
    // gmtime_r fails when the year doesn't fit an int; `ok` then stays false.
    if (::gmtime_r(&t, &out.date) == nullptr) return out;
    const int year = out.date.tm_year + 1900;
    out.ok = year >= 0 && year <= 9999;
    out.nanos = nanos;
    return out;
}

Split split(SystemTime time) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch());
    // Rounding down keeps the remainder from 0 to 999,999,999 before 1970 too: a quarter second
    // before the epoch becomes second -1 and 750,000,000 ns.
    const auto s = std::chrono::floor<std::chrono::seconds>(ns);
    return split(s.count(), (ns - s).count());
}

std::string date_and_time(const std::tm& d) {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", d.tm_year + 1900, d.tm_mon + 1,
                       d.tm_mday, d.tm_hour, d.tm_min, d.tm_sec);
}

}  // namespace

std::string record_time_text(SystemTime time) {
    const auto parts = split(time);
    return fmt::format("{}.{:06}Z", date_and_time(parts.date), parts.nanos / 1000);
}

std::string expiration_text(double ms) {
    // Must come before the cast, which is undefined for NaN and for values beyond long long. The
    // bound still lets years past 9999 through; split refuses those.
    if (!std::isfinite(ms) || std::fabs(ms) > 1e15) return {};
    const auto whole = static_cast<long long>(std::floor(ms));
    // Division truncates towards zero, so negative values are rounded down by hand: -1 ms gives
    // second -1 and 999 ms, written as 1969-12-31T23:59:59.999+00:00.
    const long long seconds = whole >= 0 ? whole / 1000 : -((-whole + 999) / 1000);
    const long long millis = whole - seconds * 1000;
    const auto parts = split(seconds, millis * 1000000);
    if (!parts.ok) return {};
    if (millis == 0) return date_and_time(parts.date) + "+00:00";
    return fmt::format("{}.{:03}+00:00", date_and_time(parts.date), millis);
}

std::string published_time_text(SystemTime time) {
    const auto parts = split(time);
    std::string fraction;
    // The coarsest unit that loses nothing wins, so the order of the tests matters: 120,000,000 ns
    // gives ".120" and 123,456,000 ns gives ".123456".
    if (parts.nanos % 1000000 == 0 && parts.nanos != 0)
        fraction = fmt::format(".{:03}", parts.nanos / 1000000);
    else if (parts.nanos % 1000 == 0 && parts.nanos != 0)
        fraction = fmt::format(".{:06}", parts.nanos / 1000);
    else if (parts.nanos != 0)
        fraction = fmt::format(".{:09}", parts.nanos);
    return date_and_time(parts.date) + fraction + "+00:00";
}

double unix_ms(SystemTime time) {
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count());
}

}  // namespace tovrin::cloud
