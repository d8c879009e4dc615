// The commands that change one folder or launch setting: `set_game_directory`,
// `set_data_directory`, `set_close_after_launch` and `set_custom_shortcut`. Each checks its value
// first (before any lock; a refusal changes nothing), then saves through commit_settings, which
// patches the cached environment or detects again, and answers the environment.
//
// The folder texts are stored exactly as received, and refused first (not_full_path_text) when
// they are not full paths; the shortcut is stored trimmed, and a blank
// one clears it without looking at the disk. Only the top-level (live) values of the active
// profile change; its entry in `profiles` catches up at the next switch or rename. A saved game
// or data folder empties the installed-mods cache, as a profile change does. None of them asks
// whether the game is running.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/bridge/command.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/platform/os.h"
#include "core/result.h"

namespace tovrin::app {

inline constexpr std::string_view data_folder_missing_text = "That folder doesn't exist.";
inline constexpr std::string_view shortcut_missing_text = "That file doesn't exist.";

// "That folder doesn't contain Vintage Story ({})." with the first executable candidate of `os`.
std::string no_game_in_folder_text(Os os);

Result<DetectedEnvironment, AppError> set_game_directory(AppState& state,
                                                         std::optional<std::string> path);
Result<DetectedEnvironment, AppError> set_data_directory(AppState& state,
                                                         std::optional<std::string> path);
Result<DetectedEnvironment, AppError> set_close_after_launch(AppState& state, bool enabled);
Result<DetectedEnvironment, AppError> set_custom_shortcut(AppState& state,
                                                          std::optional<std::string> path);

Command set_game_directory_command();
Command set_data_directory_command();
Command set_close_after_launch_command();
Command set_custom_shortcut_command();

}  // namespace tovrin::app
