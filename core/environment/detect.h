// Environment detection: for the current settings, where the manager folder, the game's data
// folder, the game folder with its executable and the game version are, each folder with the rule
// that found it and whether it exists, plus the previous version's active profile, the settings
// after the one-time import of that version's configuration, and the warnings worth showing.
//
// Contract:
// - A pure reading step: it reads pointer files, the previous version's configuration, folders and
//   version resources, and never writes or saves anything. What the import changes exists only in
//   the returned copy of the settings until a command next saves them.
// - It never fails. Its problems are warnings with fixed texts, appended as they arise:
//   "Could not read your old settings: {}", "The data folder you chose no longer exists: {}",
//   "The data folder from your old settings no longer exists: {}",
//   "No Vintage Story executable in the game folder you chose: {}",
//   "No Vintage Story executable in the game folder from your old settings: {}".
//   Nothing else warns (stale pointer files, a missing configuration, one for another profile, a
//   data folder that falls back to its default, a game folder not found, an unreadable version).
// - The rules that differ by system come from `folders.os`. Folder names are compared the way the
//   system's file system does it (on Linux "Mods" and "mods" are two folders).
// - Keeps nothing between calls, takes no lock, logs nothing; runs on the caller's thread.
#pragma once

#include <string>
#include <vector>

#include "core/environment/detected_environment.h"
#include "core/platform/platform_folders.h"
#include "core/settings/settings.h"

namespace tovrin {

// `settings` are the ones just loaded (or the defaults); `warnings` are those the caller already
// has, kept first in the result.
DetectedEnvironment detect_environment(const PlatformFolders& folders, const Settings& settings,
                                       std::vector<std::string> warnings = {});

}  // namespace tovrin
