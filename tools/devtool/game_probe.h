// The game check of the devtool's command runs (`call` and `serve`).
//
// Tests run the devtool on machines where other runs start games and fake games of their own; the
// manager's check would see those and refuse every install, switch and apply of this run. With
// TOVRIN_DEVTOOL_GAME_FOLDER set to a folder, only a game whose command line holds a path inside
// that folder counts (a test sets the folder it starts its own fake games in). Unset or empty, the
// check is the manager's own. Read once, when the probe is made; the probe may run on any thread.
#pragma once

#include "core/platform/game_running.h"

namespace tovrin::devtool {

inline constexpr const char* kGameFolderVariable = "TOVRIN_DEVTOOL_GAME_FOLDER";

GameProcessProbe devtool_game_probe();

}  // namespace tovrin::devtool
