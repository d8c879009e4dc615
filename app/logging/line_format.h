// The layout of one log line, identical for every output apart from colour:
//   <local time stamp> <level label> <target>: <message>\n
// A message with line breaks stays one line of the log (one entry, written at once). With colour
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

// Appends the whole line, ending with its line break, to `out`.
void append_log_line(std::string& out, std::string_view stamp, Level level, std::string_view target,
                     std::string_view message, bool colour);

}  // namespace tovrin::log
