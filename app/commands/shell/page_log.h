// What a message of the page becomes in the manager's log: its first 4000 characters (nothing
// added where it was cut), with every carriage return and line feed written as the two characters
// "\r" and "\n", so that one message of the page is always one line of the log and the page can
// never forge a line of the manager's own. Pure; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tovrin::app {

inline constexpr std::string_view page_log_target = "tovrin_ui";
inline constexpr std::size_t page_log_chars_kept = 4000;

// `message` (UTF-8; ill-formed bytes become U+FFFD) as the log line's message.
std::string page_log_message(std::string_view message);

}  // namespace tovrin::app
