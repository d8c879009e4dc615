// The guard of the operations that would pull files from under a running game (deleting and
// switching mods, fixing dependencies, installs and updates, modlist applies, world and data
// restores, the launch): they call ensure_game_not_running first and fail with its text.
//
// The probe is taken under game_probe's read lock and asked after the lock is released, so the
// process scan runs without any lock held. Any thread; blocks while the process list is read.
#pragma once

#include <string>
#include <string_view>

#include "app/state/app_state.h"
#include "core/result.h"

namespace tovrin::app {

inline constexpr std::string_view game_running_text =
    "Vintage Story is running. Close the game first.";

// Succeeds when the probe finds no game. When it finds one, logs at info level (target
// `tovrin_app::state`) "Blocked a change because the game is running ({} pid {})" with the
// process name and id, and fails with game_running_text.
StatusOf<std::string> ensure_game_not_running(AppState& state);

}  // namespace tovrin::app
