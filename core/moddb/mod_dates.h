// Times in the Mod DB's answers and in the game's client log, turned into Unix time. Pure
// functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tovrin::moddb {

// A Mod DB time ("2024-05-03 12:34:56", also with "T" and a trailing "Z", a fraction of a second,
// or the date alone), read as UTC, in Unix milliseconds; absent when it does not read. The day is
// not checked against its month (February 31 is March 2) and an offset after "+" is ignored.
std::optional<double> parse_mod_db_date(std::string_view text);

// A client-log time stamp ("26.12.2026 04:00:34", further words ignored) in Unix seconds, the
// time of day taken as written; absent unless it is a real date and time.
std::optional<std::int64_t> parse_log_time(std::string_view text);

// Days from 1970-01-01 to the given proleptic Gregorian date (negative before 1970).
std::int64_t days_from_civil(std::int64_t year, std::int64_t month, std::int64_t day);

}  // namespace tovrin::moddb
