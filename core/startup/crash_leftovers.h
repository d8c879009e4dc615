// Removing at start what a manager killed in the middle of its work left behind in the folders
// it writes: the temporary copies of installs and updates in the mod folders, the temporary zip
// of a data backup and the temporary save copies of its ".saves" store, the temporary files of
// the Mod DB cache, and downloads that were never installed.
//
// Only the manager's own names are touched, each recognised exactly (temporary_name.h's form,
// and download_file_name in the downloads folder), and only when the process named in the name
// no longer runs (a temporary file older than an hour goes even then, as no write takes that
// long; a folder never does). A player's file of a similar name stays. Blocks on the listings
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
    // The manager folder, whose Mod DB cache and downloads folder are cleaned.
    std::optional<std::filesystem::path> manager_folder;
};

// The paths removed, folder by folder in the order above.
std::vector<std::filesystem::path> remove_crash_leftovers(const CrashLeftoverFolders& folders);

}  // namespace tovrin
