// The environment summary: one log line that says where everything is, written whenever the
// environment is loaded and its text differs from the last one logged in this process.
//
//   Environment: profile '{}', game folder {}, game executable {}, game version {}, data folder
//   {}, manager folder {}[, launch shortcut {}], offline mode {}, close after launch {}, backups
//   before launch {}
// followed by "\n  warning: {}" for each warning. A folder reads "not found" when absent, its path
// when it exists, "{} (missing)" otherwise; an unknown executable reads "not found", an unknown
// version "unknown"; the switches read "on" or "off"; the shortcut part appears only when the
// trimmed shortcut is not blank. Each of these names and paths is cut as echo.h cuts a text, to
// half of kEchoedCharsEach, and each warning to kEchoedChars, so a 1 MiB profile name or folder
// never makes a long line.
//
// The last logged text is one process-wide value behind its own mutex, held while the text is
// compared, logged and stored; it is stored even when the log filter drops info lines. Any thread.
#pragma once

#include <string>
#include <string_view>

#include "core/environment/detected_environment.h"

namespace tovrin::app {

inline constexpr std::string_view environment_summary_target = "tovrin_app::logging";

std::string environment_summary_text(const DetectedEnvironment& environment);

// Logs the summary at info level unless it equals the last one logged.
void log_environment_summary(const DetectedEnvironment& environment);

}  // namespace tovrin::app
