/*
 * Opens a folder, or the newest log file, that the page picks by name. The order of steps matters:
 * the folder is created first, then a log file may replace the path, and the existence check comes
 * last so that it judges the path really handed to the opener.
 */
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "app/bridge/command_declaration.h"
#include "app/commands/shell/known_folders.h"
#include "app/commands/shell/shell_commands.h"
#include "app/state/environment_cache.h"
#include "core/core_error.h"

namespace tovrin::app {

namespace fs = std::filesystem;

Result<Ok, AppError> open_known_folder(const AppHandle& app, AppState& state, KnownFolder folder) {
    auto place = known_folder_place(folder, current_environment(state));
    if (!place) return Err{AppError(std::move(place).error())};
    // Moves only the path out; the two flags of `place` are still read below.
    fs::path path = std::move(place->path);
    if (place->create_when_missing) {
        std::error_code ignored;
        fs::create_directories(path, ignored);
    }
    if (place->newest_log_file) {
        // With no log file found, `path` stays the log folder, which is then opened instead.
        if (auto newest = newest_manager_log_file(path)) path = std::move(*newest);
    }

    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // status follows symbolic links, so a link whose target is gone counts as missing. A status
    // that cannot be read gives the same text.
    if (error || !fs::exists(status)) {
        return Err{AppError(fmt::format("The folder doesn't exist: {}", path_text(path)))};
    }
    auto opened = app.opener().open_path(path);
    if (!opened) {
        return Err{AppError(fmt::format("Could not open {}: {}", path_text(path), opened.error()))};
    }
    return ok_status;
}

Command open_known_folder_command() {
    return command("open_known_folder",
                   " Opens one of the detected folders in the system file manager.", Runs::quick,
                   log::Level::Debug, app_param, state_param, arg<KnownFolder>("folder"),
                   &open_known_folder);
}

}  // namespace tovrin::app
