// Deleting installed mods by moving their files or folders to the trash, from where the player
// can restore them. `trash_installed_mod` refuses every path that is not an installed mod's, so a
// stale or forged key can never send anything else to the trash; applying a modlist uses it too.
//
// The caller (the command) makes sure the game is not running, saves the backup modlist first,
// holds the mods refresh lock around `delete_mods`, and rescans afterwards. Blocks on file work;
// nothing is logged here: each line for the log is handed to `report`.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/core_error.h"
#include "core/mods/installed_mod.h"
#include "core/platform/os.h"
#include "core/result.h"

namespace tovrin::mods {

// Whether `path` is an installed mod's: its name is a plain name (not empty, "." or ".."), its
// parent folder is one of `search_paths` compared component by component with the rules of `os`
// (repeated and trailing separators do not matter; letter case does), and it exists (links
// followed; a dangling link does not count).
bool is_installed_mod_path(const std::filesystem::path& path,
                           const std::vector<std::filesystem::path>& search_paths,
                           Os os = current_os());

// Moves one mod's file or folder to the trash as one item (a link is moved, not its target).
// Fails with Io at `path`: "not an installed mod" when is_installed_mod_path refuses it, else the
// trash's own failure; the item then stays in place.
Status trash_installed_mod(const std::filesystem::path& path,
                           const std::vector<std::filesystem::path>& search_paths);

// "Moved {modId} {version or ?} to the trash ({sourcePath})".
std::string moved_to_trash_message(const InstalledMod& mod);

// For each key in order: looks the mod up in `installed` by exact key, moves the file or folder
// of its `sourcePath` (mod_source_path) to the trash with trash_installed_mod, and hands
// moved_to_trash_message to `report`. The first failure ends the loop (mods already moved stay in
// the trash; later keys are not looked at) and is the result: kModNoLongerInstalled for a key not
// in `installed`, else the CoreError text.
StatusOf<std::string> delete_mods(const std::vector<InstalledMod>& installed,
                                  const std::vector<std::string>& keys,
                                  const std::vector<std::filesystem::path>& search_paths,
                                  const std::function<void(const std::string&)>& report = {});

}  // namespace tovrin::mods
