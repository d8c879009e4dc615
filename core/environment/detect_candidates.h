// The usual places of the game's data folder and of the game folder, by the rules of the
// snapshot's `os`. Each candidate is given only when the folder it starts from is known; repeats
// (by dedupe_paths) are dropped, the first spelling staying. Nothing here looks at the disk.
// Pure functions; any thread.
#pragma once

#include <filesystem>
#include <vector>

#include "core/platform/platform_folders.h"

namespace tovrin {

// "VintagestoryData" in the roaming application-data folder, (Windows only) in the local one, and
// beside the executable, then the executable's "data" folder, then "VintagestoryData" in each root
// of the system: "C:\Games", "D:\Games" and each program-files folder on Windows, the game's
// Flatpak configuration folder on Linux, none on macOS.
std::vector<std::filesystem::path> data_folder_candidates(const PlatformFolders& folders);

// "VINTAGE_STORY", the executable's folder and its "VSFOLDER", the working folder, then the
// system's usual install places.
std::vector<std::filesystem::path> game_folder_candidates(const PlatformFolders& folders);

}  // namespace tovrin
