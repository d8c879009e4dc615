// The three written forms of times in the community store and its local files. All are RFC 3339
// in UTC; the reader of all of them is parse_timestamp_ms (core/text/timestamp.h).
// Pure functions apart from reading the clock; any thread.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace tovrin::cloud {

using SystemTime = std::chrono::system_clock::time_point;

// Record times of store records: "2026-01-02T03:04:05.123456Z" (always six fractional digits).
std::string record_time_text(SystemTime time);
inline std::string now_rfc3339() { return record_time_text(std::chrono::system_clock::now()); }

// The identity file's `expirationUtc`: "2026-01-02T03:04:05+00:00", with ".123" only when the
// milliseconds are not zero; empty when `unix_ms` is no representable date (years 0 to 9999).
std::string expiration_text(double unix_ms);

// A published link's `publishedAtUtc`: "+00:00" and as many fractional digits as needed, in groups
// of three (none, 3, 6 or 9).
std::string published_time_text(SystemTime time);

// Unix milliseconds of `time`, as the sessions carry them.
double unix_ms(SystemTime time);

}  // namespace tovrin::cloud
