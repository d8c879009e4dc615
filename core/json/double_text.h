// Internal to core/json: a finite double as the writers print it. Pure function; any thread.
#pragma once

#include <string>

namespace tovrin::json::detail {

// The shortest text that reads back as exactly `value`, laid out so that it reads as a double
// again: always with a point and a digit or with an exponent ("1.0", "0.001"); plain digits for
// magnitudes from 1e-5 up to below 1e16, otherwise an exponent without "+" ("1e16", "1.5e-7").
// `value` must be finite.
std::string double_text(double value);

}  // namespace tovrin::json::detail
