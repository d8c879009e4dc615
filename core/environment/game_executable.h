// Where the game's executable lies inside a game folder, by the rules of each system. Used by
// detection, by the choice of a game folder in the settings, and by the data-backup restore.
//
// Pure functions over the file system: no state, no locks, any thread; they never fail (a path
// that cannot be inspected counts as absent).
#pragma once

#include <array>
#include <filesystem>
#include <optional>

#include "core/platform/os.h"

namespace tovrin {

// The five relative paths an executable may have below a game folder, in the order `os` tries
// them: the plain names ("Vintagestory", "Vintagestory.exe") and the three macOS bundle paths
// ("Contents/MacOS/Vintagestory" and the same inside "Vintagestory.app" and "Vintage Story.app").
std::array<std::filesystem::path, 5> game_executable_candidates(Os os);

// The first candidate of `os` joined to `folder` that is a file (links followed; whether it can be
// run is not checked); nothing when `folder` is not an existing folder or no candidate is a file.
std::optional<std::filesystem::path> find_game_executable(Os os,
                                                          const std::filesystem::path& folder);

}  // namespace tovrin
