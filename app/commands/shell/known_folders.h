// Where each KnownFolder lies: the rules that turn a folder's name into a path of the current
// environment, the data-backup folder, and the newest manager log file of a log folder.
//
// The data folder is `dataDir` of the environment, the game folder its `gameDir` and the manager
// folder its `managerDir`; a folder built on an absent data or game folder is not known yet.
// known_folder_place and data_backups_folder are pure (they never ask the disk);
// newest_manager_log_file lists one folder. Any thread, no locks.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/commands/shell/shell_types.h"
#include "core/environment/detected_environment.h"
#include "core/result.h"

namespace tovrin::app {

inline constexpr std::string_view folder_not_found_yet_text = "That folder hasn't been found yet.";

// Where a known folder lies and how it is opened.
struct KnownFolderPlace {
    std::filesystem::path path;
    // The folder is created, with its parents, before it is opened (the manager's own folders:
    // modlists, data backups, world backups, the manager's logs).
    bool create_when_missing = false;
    // `path` is the manager's log folder, and its newest log file is what opens (the folder
    // itself when there is none).
    bool newest_log_file = false;
};

// The place of `folder`; fails with folder_not_found_yet_text when the data folder (data, mods,
// logs, modConfig, saves) or the game folder (game) is absent from `environment`.
Result<KnownFolderPlace, std::string> known_folder_place(KnownFolder folder,
                                                         const DetectedEnvironment& environment);

// The folder of the data-folder backups: the setting `dataBackupLocation`, trimmed, when it is set
// and not blank; else the manager folder joined with "Data Folder Backups".
std::filesystem::path data_backups_folder(const DetectedEnvironment& environment);

// The newest manager log file in `folder` (a name, read as text with invalid bytes replaced, that
// begins with "tovrin" and ends with "log"): the one written last; of several written at the same
// instant, the one listed later. Nothing when the folder cannot be listed or holds none. Entries
// whose time cannot be read are passed over.
std::optional<std::filesystem::path> newest_manager_log_file(const std::filesystem::path& folder);

}  // namespace tovrin::app
