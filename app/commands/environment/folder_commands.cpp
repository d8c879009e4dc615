/*
 * Checks a new folder or shortcut and saves it, answering with the environment that follows from
 * the change. The checks come before commit_settings, so a refused value leaves the settings as
 * they were. A null path skips them and clears the setting. The two folder setters also empty the
 * mods cache, as mods are listed from those folders; the other two leave it alone.
 */
#include "app/commands/environment/folder_commands.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "app/bridge/command_declaration.h"
#include "app/state/commit_settings.h"
#include "core/environment/game_executable.h"
#include "core/settings/full_path.h"
#include "core/text/white_space.h"

namespace tovrin::app {

namespace fs = std::filesystem;

namespace {

// The installed mods were listed from the folders before the change: a key listed from the old
// data folder must not reach the new one's clientsettings.json, so the list is read anew.
Result<DetectedEnvironment, AppError> emptying_mods_cache(
    AppState& state, Result<DetectedEnvironment, AppError> committed) {
    // The commit has already run when this body starts, as its result is an argument. After a
    // failed commit the folders are unchanged and the list still fits them, so it is kept. An
    // emptied cache counts as not yet listed: check_play_sessions, for one, then scans again.
    if (committed.ok()) state.mods_cache.replace(ModsCache{});
    return committed;
}

}  // namespace

// Names just the first candidate for the system, though find_game_executable decides what is
// accepted; the candidate list must not be empty.
std::string no_game_in_folder_text(Os os) {
    return fmt::format("That folder doesn't contain Vintage Story ({}).",
                       game_executable_candidates(os).front().string());
}

Result<DetectedEnvironment, AppError> set_game_directory(AppState& state,
                                                         std::optional<std::string> path) {
    // The same value picks the executable to look for and the one named in the refusal, so the two
    // agree.
    const Os os = state.platform_folders.os;
    // Comes before the search, so a relative path isn't looked up against the process's working
    // folder.
    if (path && !is_full_path(*path)) return Err{AppError(std::string(not_full_path_text))};
    if (path && !find_game_executable(os, *path)) return Err{AppError(no_game_in_folder_text(os))};
    return emptying_mods_cache(
        state, commit_settings(state, [&](Settings& settings) { settings.game_directory = path; }));
}

Result<DetectedEnvironment, AppError> set_data_directory(AppState& state,
                                                         std::optional<std::string> path) {
    if (path && !is_full_path(*path)) return Err{AppError(std::string(not_full_path_text))};
    std::error_code error;
    // The overload with an error code returns false instead of throwing. A path that is missing,
    // can't be read or is a file therefore gets the same refusal.
    if (path && !fs::is_directory(*path, error)) {
        return Err{AppError(std::string(data_folder_missing_text))};
    }
    return emptying_mods_cache(
        state, commit_settings(state, [&](Settings& settings) { settings.data_directory = path; }));
}

Result<DetectedEnvironment, AppError> set_close_after_launch(AppState& state, bool enabled) {
    return commit_settings(state,
                           [&](Settings& settings) { settings.close_after_launch = enabled; });
}

Result<DetectedEnvironment, AppError> set_custom_shortcut(AppState& state,
                                                          std::optional<std::string> path) {
    // Null and blank text both leave this empty, which clears the setting. "  /opt/start.sh " is
    // checked and saved as "/opt/start.sh", while "   " clears it.
    std::optional<std::string> shortcut;
    if (path) {
        const std::string_view trimmed = trim_white_space(*path);
        if (!trimmed.empty()) shortcut = std::string(trimmed);
    }
    if (shortcut) {
        std::error_code error;
        // One status read serves both tests below. It follows symbolic links, so a link to a file
        // passes and a broken link is refused, as is a folder.
        const fs::file_status status = fs::status(*shortcut, error);
        if (error || !fs::exists(status) || fs::is_directory(status)) {
            return Err{AppError(std::string(shortcut_missing_text))};
        }
    }
    // The lambda moves shortcut out, so it is good for one run, and shortcut must not be read
    // afterwards.
    return commit_settings(
        state, [&](Settings& settings) { settings.custom_shortcut_path = std::move(shortcut); });
}

Command set_game_directory_command() {
    return command("set_game_directory",
                   " Sets (or with `null`, clears back to auto-detect) the game folder.",
                   Runs::task, log::Level::Info, state_param,
                   path_arg<std::optional<std::string>>("path"), &set_game_directory);
}

Command set_data_directory_command() {
    return command("set_data_directory",
                   " Sets (or with `null`, clears back to auto-detect) the data folder.",
                   Runs::task, log::Level::Info, state_param,
                   path_arg<std::optional<std::string>>("path"), &set_data_directory);
}

Command set_close_after_launch_command() {
    return command("set_close_after_launch", "", Runs::task, log::Level::Info, state_param,
                   arg<bool>("enabled"), &set_close_after_launch);
}

Command set_custom_shortcut_command() {
    return command("set_custom_shortcut",
                   " Sets (or with `None` clears) the custom shortcut used to start the game.",
                   Runs::task, log::Level::Info, state_param,
                   path_arg<std::optional<std::string>>("path"), &set_custom_shortcut);
}

}  // namespace tovrin::app
