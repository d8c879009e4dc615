// The environment cache of the application state and the small accessors built on it.
//
// Start-up leaves the cache empty; the first caller of current_environment (or reload_environment)
// detects the environment and stores it; from then on it is only replaced, never emptied.
// Detection itself never fails: an unreadable settings file gives the default settings and the
// warning "Could not read the settings file, using defaults: {}" first among the warnings, and
// the file is left as it is (reload never writes the settings).
//
// Locks: the cache's reader-writer lock is held only to copy a value out or put one in; settings
// loading, detection and the summary log run without it, so a slow detection never blocks the
// readers. A reload that started before a settings change reached the cache does not store its
// result (its settings may predate the change) and detects again instead, so the cache never
// goes back to older settings than the last change stored. None of these takes settings_lock, so
// they may be called with or without it held.
//
// Every caller gets its own copy of the environment and works with it without any lock.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/state/app_state.h"
#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::app {

inline constexpr std::string_view state_target = "tovrin_app::state";

// A copy of the cached environment; detects and stores it first when the cache is empty.
DetectedEnvironment current_environment(AppState& state);

// A new detection from the settings file as it is now: resolve the manager folder, load the
// settings, detect, store the result, log the summary (when it changed), return it.
DetectedEnvironment reload_environment(AppState& state);

// Puts `environment` in the cache in place of what it held, as the newest settings change. For
// the settings-saving operations, after their save (commit_settings.h does this for every
// settings command), with settings_lock held.
void store_environment(AppState& state, DetectedEnvironment environment);

// reload_environment for a settings change that has just saved the file: the result is stored
// as the newest settings change, whatever ran meanwhile. Call it with settings_lock held.
DetectedEnvironment reload_environment_after_settings_change(AppState& state);

// The folders of the cached environment that most mods operations need.
struct DataFolder {
    std::filesystem::path data_dir;
    std::optional<std::filesystem::path> game_dir;  // when a game folder was detected
};

inline constexpr std::string_view data_folder_not_found_text =
    "Data folder not found. Set it in Settings.";

// The data folder when detection found one that existed then (the disk is not asked again), with
// the game folder when one was detected; else fails with data_folder_not_found_text.
Result<DataFolder, std::string> data_folder(AppState& state);

// The manager folder of the cached environment, whether or not it exists.
std::filesystem::path manager_folder(AppState& state);
// The same, as a separately owned copy (every path here is one).
std::filesystem::path manager_folder_path(AppState& state);

// The text of a core error, as commands put it into their error reply.
std::string error_message(const CoreError& error);

}  // namespace tovrin::app
