#include "app/logging/log_time.h"

#include <ctime>

#include <fmt/format.h>

namespace tovrin::log {

namespace {

using namespace std::chrono;

// Writes `value` as exactly `width` decimal digits (more when it needs them) at `out`.
std::size_t put_digits(char* out, long long value, int width) {
    char reversed[24];
    int count = 0;
    const bool negative = value < 0;
    unsigned long long magnitude = static_cast<unsigned long long>(value);
    if (negative) magnitude = 0ULL - magnitude;
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && count < 20);
    while (count < width) reversed[count++] = '0';
    std::size_t written = 0;
    if (negative) out[written++] = '-';
    while (count > 0) out[written++] = reversed[--count];
    return written;
}

// Division rounding towards minus infinity, so times before 1970 fall on the right day.
long long floor_div(long long a, long long b) {
    const long long quotient = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? quotient - 1 : quotient;
}

}  // namespace

std::size_t format_local_stamp(char (&out)[stamp_capacity], std::int64_t unix_ms,
                               long utc_offset_seconds) {
    const long long local_ms = static_cast<long long>(unix_ms) + utc_offset_seconds * 1000LL;
    const long long day_number = floor_div(local_ms, 86'400'000LL);
    const long long ms_of_day = local_ms - day_number * 86'400'000LL;
    const year_month_day date{sys_days{days{day_number}}};

    std::size_t n = 0;
    n += put_digits(out + n, static_cast<int>(date.year()), 4);
    out[n++] = '-';
    n += put_digits(out + n, static_cast<unsigned>(date.month()), 2);
    out[n++] = '-';
    n += put_digits(out + n, static_cast<unsigned>(date.day()), 2);
    out[n++] = ' ';
    n += put_digits(out + n, ms_of_day / 3'600'000, 2);
    out[n++] = ':';
    n += put_digits(out + n, ms_of_day / 60'000 % 60, 2);
    out[n++] = ':';
    n += put_digits(out + n, ms_of_day / 1000 % 60, 2);
    out[n++] = '.';
    n += put_digits(out + n, ms_of_day % 1000, 3);
    return n;
}

std::optional<long> local_utc_offset(Clock::time_point time) {
    const std::time_t seconds = Clock::to_time_t(floor<std::chrono::seconds>(time));
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return std::nullopt;
    return local.tm_gmtoff;
}

std::optional<long> format_log_time(std::string& out, Clock::time_point time) {
    const auto offset = local_utc_offset(time);
    if (!offset) {
        out += unknown_time_text;
        return std::nullopt;
    }
    char stamp[stamp_capacity];
    const auto unix_ms = floor<milliseconds>(time).time_since_epoch().count();
    out.append(stamp, format_local_stamp(stamp, unix_ms, *offset));
    return offset;
}

std::string utc_date_text(Clock::time_point time) {
    const year_month_day date{floor<days>(time)};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

Clock::time_point next_utc_midnight(Clock::time_point time) {
    return Clock::time_point{floor<days>(time) + days{1}};
}

std::string utc_offset_text(long utc_offset_seconds) {
    const char sign = utc_offset_seconds < 0 ? '-' : '+';
    const long magnitude = utc_offset_seconds < 0 ? -utc_offset_seconds : utc_offset_seconds;
    const long minutes = magnitude / 60;
    return fmt::format("{}{:02}:{:02}", sign, minutes / 60, minutes % 60);
}

}  // namespace tovrin::log
