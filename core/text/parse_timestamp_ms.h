// Reading an RFC 3339 date-time with its offset as Unix milliseconds. Pure; any thread.
#pragma once

#include <optional>
#include <string_view>

namespace tovrin {

// White space trimmed at both ends, then "YYYY-MM-DDTHH:MM:SS[.fraction](Z|±HH:MM)" ("t", "z"
// and a space for "T" accepted); the instant in milliseconds since 1970-01-01T00:00:00Z,
// fractions of a millisecond dropped, or none when the text does not parse.
std::optional<double> parse_timestamp_ms(std::string_view text);

}  // namespace tovrin
