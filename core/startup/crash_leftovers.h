// Removing at start what a manager killed in the middle of its work left behind in the folders
// it writes: the temporary copies of installs and updates in the mod folders, the temporary files
// of config writes anywhere under the data folder's ModConfig, the temporary zip of a data backup
// and the temporary save copies of its ".saves" store, the temporary files of the Mod DB cache,
// of the config undo copies (anywhere under "Temp Cache/Config Backups") and of the stored lists
// ("Modlists" and "Backups"), and downloads that were never installed.
//
// Only the manager's own names are touched, each recognised exactly (temporary_name.h's form,
// and download_file_name in the downloads folder), and only when the process named in the name
// no longer runs (a temporary file older than an hour goes even then, as no write takes that
// long; a folder never does). A player's file of a similar name stays, and so does everything
// behind a link: the trees are walked without following one. Blocks on the listings
// and removals; any thread; no lock: a live writer's files are never removed, so it may run
// while commands work. Never fails: a folder that cannot be read is passed over.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace tovrin {

struct CrashLeftoverFolders {
    std::vector<std::filesystem::path> mod_folders;
    std::optional<std::filesystem::path> backups_folder;
    // The manager folder, whose Mod DB cache, downloads folder, config undo copies and list
    // folders are cleaned.
    std::optional<std::filesystem::path> manager_folder;
    // The game's data folder, whose ModConfig is cleaned.
    std::optional<std::filesystem::path> data_folder;
};

// The paths removed, folder by folder in the order above.
std::vector<std::filesystem::path> remove_crash_leftovers(const CrashLeftoverFolders& folders);

}  // namespace tovrin
