// A text from outside (an argument of a command, a path it names) as an error text or a log line
// repeats it: whole up to 600 characters, else its first 600 followed by "... (N characters)", so
// an argument of any length never makes a message or a log line longer than a readable one.
// Characters are Unicode scalar values of well-formed UTF-8. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tovrin {

inline constexpr std::size_t kEchoedChars = 600;

std::string echoed(std::string_view text);

// The same with another number of characters kept, such as kEchoedCharsEach for each of the
// several texts one line repeats.
std::string echoed(std::string_view text, std::size_t kept_chars);
inline constexpr std::size_t kEchoedCharsEach = 300;

// The number of Unicode scalar values of well-formed UTF-8 text.
std::size_t char_count(std::string_view text);

}  // namespace tovrin
