/*
 * Carries a message of the page into the manager's log. The page's level is mapped to a log level,
 * the filter is asked, and only then is the text cut and escaped and written under the page's own
 * target.
 */
#include "app/bridge/command_declaration.h"
#include "app/logging/log.h"
#include "app/commands/shell/page_log.h"
#include "app/commands/shell/shell_commands.h"

namespace tovrin::app {

namespace {

log::Level log_level_of(UiLogLevel level) {
    switch (level) {
        case UiLogLevel::Error:
            return log::Level::Error;
        case UiLogLevel::Warn:
            return log::Level::Warn;
        case UiLogLevel::Info:
            return log::Level::Info;
    }
    // Covers a value outside the enumerators, which is logged as Info.
    return log::Level::Info;
}

}  // namespace

void log_from_ui(UiLogLevel level, std::string message) {
    const log::Level line_level = log_level_of(level);
    // Asked before page_log_message runs, so a message that the filter drops costs no copying or
    // escaping.
    if (!log::enabled(line_level, page_log_target)) return;
    log::write(line_level, page_log_target, page_log_message(message));
}

Command log_from_ui_command() {
    return command("log_from_ui",
                   " Writes a message from the window's own code (script errors, crashes of a "
                   "page) to the log.",
                   Runs::quick, log::Level::Debug, arg<UiLogLevel>("level"),
                   arg<std::string>("message"), &log_from_ui);
}

}  // namespace tovrin::app
