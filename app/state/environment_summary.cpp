/*
 * Turns an environment into a text and logs it when it differs from the one logged last. The text
 * is built before the lock is taken; comparing, logging and remembering then happen under one
 * mutex, so threads arriving together with equal texts log it once.
 */
#include "app/state/environment_summary.h"

#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "app/logging/log.h"
#include "core/text/echo.h"
#include "core/text/white_space.h"

namespace tovrin::app {

namespace {

// The line names several texts a player chose (a profile, folders, a shortcut): each is cut so
// that together they stay readable.
std::string each(std::string_view text) { return echoed(text, kEchoedCharsEach / 2); }

std::string folder_text(const std::optional<DetectedPath>& folder) {
    if (!folder) return "not found";
    if (folder->exists) return each(folder->path);
    return fmt::format("{} (missing)", each(folder->path));
}

std::string_view on_off(bool value) { return value ? "on" : "off"; }

// `text` holds no value until the first summary, and an empty optional equals no string, so the
// first summary goes to the log whatever it says.
struct LastSummary {
    std::mutex mutex;
    std::optional<std::string> text;
};

LastSummary& last_environment_summary() {
    // Initialised once even when several threads arrive together, and never destroyed, so a thread
    // still logging during shutdown finds the mutex intact.
    static LastSummary* const last = new LastSummary;  // lives until the process ends
    return *last;
}

}  // namespace

std::string environment_summary_text(const DetectedEnvironment& environment) {
    const Settings& settings = environment.settings;
    // The placeholders are filled by position and the arguments are all strings, so a mix-up in
    // their order would still compile.
    std::string text = fmt::format(
        "Environment: profile '{}', game folder {}, game executable {}, game version {}, data "
        "folder {}, manager folder {}",
        each(settings.active_profile), folder_text(environment.game_dir),
        each(environment.game_executable.value_or("not found")),
        each(environment.game_version.value_or("unknown")), folder_text(environment.data_dir),
        each(environment.manager_dir.path));
    if (settings.custom_shortcut_path) {
        const std::string_view shortcut = trim_white_space(*settings.custom_shortcut_path);
        if (!shortcut.empty()) text += fmt::format(", launch shortcut {}", each(shortcut));
    }
    text += fmt::format(", offline mode {}, close after launch {}, backups before launch {}",
                        on_off(settings.offline_mode), on_off(settings.close_after_launch),
                        on_off(settings.auto_data_backups));
    for (const std::string& warning : environment.warnings) {
        text += fmt::format("\n  warning: {}", echoed(warning));
    }
    return text;
}

void log_environment_summary(const DetectedEnvironment& environment) {
    std::string text = environment_summary_text(environment);
    LastSummary& last = last_environment_summary();
    std::lock_guard lock(last.mutex);
    // Only the latest text is remembered: environments A, A, B, A give three log entries, for A, B
    // and A.
    if (last.text == text) return;
    log::info(environment_summary_target, "{}", text);
    last.text = std::move(text);
}

}  // namespace tovrin::app
