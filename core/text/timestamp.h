// RFC 3339 date-times as the community store and the backups write them, read into Unix
// milliseconds. Pure; any thread.
#pragma once

#include <optional>
#include <string_view>

namespace tovrin {

// The trimmed text read as an RFC 3339 date-time: "YYYY-MM-DD", then "T", "t" or one space, then
// "HH:MM:SS" with an optional fraction of any length, then "Z", "z" or an offset "+HH:MM" /
// "-HH:MM". Gives the instant in milliseconds since 1970-01-01T00:00:00Z, the part below a
// millisecond dropped (towards earlier times), as a double; none when the text does not parse
// or names no real date (a 30th of February, an hour 24). A second of 60 (a leap second) reads as
// the first second of the next minute.
std::optional<double> parse_timestamp_ms(std::string_view text);

}  // namespace tovrin
