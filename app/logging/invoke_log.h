// The command-call log: every call from the page is logged as "Command {} {}" (the command's
// name and its arguments) before the dispatcher runs it.
//
// The argument text is the compact JSON of the arguments (keys in the order received) with the
// free texts the player types replaced by their length: the string value of every member named
// "text", "notes", "description" or "comment" becomes "<N characters>" (a non-string value of
// such a member is left whole, not looked into). Secrets are masked (secret_redaction.h). An
// argument text, and a command name, longer than 600 characters is cut as core/text/echo.h cuts
// an echoed text: its first 600 followed by "... (N characters)". Raw byte arguments appear as
// "<N bytes>". Characters are Unicode scalar values throughout.
//
// Calls of commands whose names begin with "plugin:" (the shell's own services) are not logged.
// The 32 frequent read-only commands log at DEBUG, every other name at INFO.
// Pure functions apart from `log_invoke*`, which write to the process-wide logger; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/logging/level.h"
#include "core/text/echo.h"

namespace tovrin::log {

inline constexpr std::size_t invoke_argument_chars_kept = kEchoedChars;

// DEBUG for the 32 frequent read-only commands, INFO for every other name.
Level invoke_log_level(std::string_view command);

// Replaces, in place, the string value of every "text", "notes", "description" and "comment"
// member (at any depth outside such members) by "<N characters>".
void redact_text_fields(nlohmann::ordered_json& value);

// The argument text of a call with JSON arguments, and of one with `byte_count` raw bytes.
std::string invoke_argument_text(const nlohmann::ordered_json& args);
std::string invoke_raw_argument_text(std::size_t byte_count);

// "Command {} {}" with the command's name and argument text.
std::string log_invoke_line(std::string_view command, const nlohmann::ordered_json& args);

// Log a call at the level of `invoke_log_level`, or at the level the command table gives.
void log_invoke(std::string_view command, const nlohmann::ordered_json& args);
void log_invoke(std::string_view command, const nlohmann::ordered_json& args, Level level);
void log_invoke_raw(std::string_view command, std::size_t byte_count, Level level);

}  // namespace tovrin::log
