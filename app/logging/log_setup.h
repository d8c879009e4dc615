// Setting up the process-wide logger at start-up, and the start lines that open every run's
// part of the log.
//
// `init_logging` runs once, on the main thread, before anything else logs: it prunes old files,
// opens today's file in the manager folder's "Logs" and installs the logger, which then lives
// until the process ends. The filter comes from the TOVRIN_LOG environment variable when it
// holds a valid filter, else from the detailed-logging flag; the console is coloured unless
// NO_COLOR is set to a non-empty text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "app/logging/logger.h"
#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::log {

// Installs the process-wide logger for `manager_dir`. A log file that cannot be opened is
// reported only by the WARN line on the console, and the logger writes to the console alone;
// so this always succeeds. Later calls are ignored.
Status init_logging(const std::filesystem::path& manager_dir, bool detailed_logging);

// Routes the core library's lines (core/log/core_log.h) into this log, at their levels and
// targets. init_logging does this; the devtool's call does it for its own log.
void install_core_log_sink();

// The options `init_logging` uses, from the values of the filter variable and NO_COLOR (null
// when a variable is not set).
LoggerOptions process_logger_options(const std::filesystem::path& manager_dir,
                                     bool detailed_logging, const char* filter_value,
                                     const char* no_color_value);

// Whether the console is coloured: unless NO_COLOR is set to a non-empty text.
bool console_colour_wanted(const char* no_color_value);

// "===== Tovrin 3.0.2 starting (pid {}) on {} {}, local time is UTC{}, detailed logging {} ====="
std::string start_line_text(long pid, std::string_view os_name, std::string_view architecture,
                            long utc_offset_seconds, bool detailed_logging);

// Writes the start line and "Log folder: {}" (target `tovrin_app::logging`).
void log_start_lines(const std::filesystem::path& manager_dir, bool detailed_logging);

}  // namespace tovrin::log
