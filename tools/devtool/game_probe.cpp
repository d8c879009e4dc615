/*
 * Chooses between two game checks; a relative folder is made absolute at once, so a later change
 * of working directory cannot move it.
 */
#include "tools/devtool/game_probe.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tovrin::devtool {

GameProcessProbe devtool_game_probe() {
    const char* folder = std::getenv(kGameFolderVariable);
    if (folder == nullptr || *folder == '\0') return find_running_game;
    return [scope = std::filesystem::absolute(folder)] { return is_game_running_in(scope); };
}

}  // namespace tovrin::devtool
