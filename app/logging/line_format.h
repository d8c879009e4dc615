// The layout of one log line, identical for every output apart from colour:
//   <local time stamp> <level label> <target>: <message>\n
// The message is written as given: the logger escapes its control characters first, so one entry
// is one line (a report of our own may keep its line feeds). With colour
// the stamp and target are dimmed and the level is coloured with standard terminal escapes.
// Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

#include "app/logging/level.h"

namespace tovrin::log {

// Terminal escapes used by the console output.
inline constexpr std::string_view colour_dim = "\x1b[2m";
inline constexpr std::string_view colour_reset = "\x1b[0m";
std::string_view level_colour(Level level);

// `text` with every control character (U+0000 to U+001F and U+007F) written as an escape: "\n",
// "\r" and "\t" for line feed, carriage return and tab, "\x1b" (two lower-case hex digits)
// for the rest. With `keep_line_feeds` a line feed stays as it is. Other bytes are unchanged.
std::string escape_control_characters(std::string_view text, bool keep_line_feeds = false);

// Appends the whole line, ending with its line break, to `out`.
void append_log_line(std::string& out, std::string_view stamp, Level level, std::string_view target,
                     std::string_view message, bool colour);

}  // namespace tovrin::log
