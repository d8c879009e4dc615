// The clock texts of the log: the local time stamp at the start of every line, the UTC date in
// log file names, the next UTC midnight (when the file changes) and the local offset from UTC.
//
// Pure functions apart from reading the system's time zone; any thread. `format_local_stamp` does
// plain arithmetic only, so the crash hook may call it inside a signal handler.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tovrin::log {

using Clock = std::chrono::system_clock;

// Stands in place of the time stamp when the clock cannot be read or formatted.
inline constexpr std::string_view unknown_time_text = "<unknown time>";

// Room for a stamp "YYYY-MM-DD HH:MM:SS.mmm" (longer only past the year 9999).
inline constexpr std::size_t stamp_capacity = 32;

// Writes the local time `unix_ms` (milliseconds since 1970 UTC) in the zone `utc_offset_seconds`
// ahead of UTC as "2025-03-01 14:05:09.123" into `out`; returns the length written.
std::size_t format_local_stamp(char (&out)[stamp_capacity], std::int64_t unix_ms,
                               long utc_offset_seconds);

// The local zone's offset from UTC at `time` in seconds; nothing when the system cannot tell.
std::optional<long> local_utc_offset(Clock::time_point time);

// Appends the local time of `time` to `out` as a stamp, or "<unknown time>". Returns the offset
// used, so callers may remember it for the crash hook.
std::optional<long> format_log_time(std::string& out, Clock::time_point time);

// The UTC calendar date of `time` as "2025-03-01".
std::string utc_date_text(Clock::time_point time);

// The first UTC midnight after `time`.
Clock::time_point next_utc_midnight(Clock::time_point time);

// An offset from UTC as sign, two-digit hours, colon, two-digit minutes: "+10:30", "-05:00".
std::string utc_offset_text(long utc_offset_seconds);

}  // namespace tovrin::log
