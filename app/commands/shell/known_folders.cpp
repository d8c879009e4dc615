/*
 * Turns a KnownFolder into a path plus two flags that tell the caller what to do before opening
 * it. Folders under the data or game folder depend on detection and can fail; those under the
 * manager folder are always known. Only newest_manager_log_file reads the disk, and it belongs to
 * the caller's later step, once the place is known.
 */
#include "app/commands/shell/known_folders.h"

#include <system_error>
#include <utility>

#include "app/logging/log_files.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"

namespace tovrin::app {

namespace fs = std::filesystem;

namespace {

// The detected folder `base` itself, or `name` inside it; unknown while `base` is absent.
Result<KnownFolderPlace, std::string> in_detected(const std::optional<DetectedPath>& base,
                                                  std::string_view name = {}) {
    if (!base) return Err{std::string(folder_not_found_yet_text)};
    fs::path folder(base->path);
    // Appending an empty name would leave a trailing separator on the path, so the detected folder
    // itself is returned untouched. With base "/d", the name "Mods" gives "/d/Mods".
    if (!name.empty()) folder /= name;
    return KnownFolderPlace{std::move(folder)};
}

KnownFolderPlace created(fs::path path) { return KnownFolderPlace{std::move(path), true, false}; }

}  // namespace

Result<KnownFolderPlace, std::string> known_folder_place(KnownFolder folder,
                                                         const DetectedEnvironment& environment) {
    const fs::path manager(environment.manager_dir.path);
    switch (folder) {
        case KnownFolder::Manager:
            return KnownFolderPlace{manager};
        case KnownFolder::Data:
            return in_detected(environment.data_dir);
        case KnownFolder::Game:
            return in_detected(environment.game_dir);
        case KnownFolder::Mods:
            return in_detected(environment.data_dir, "Mods");
        case KnownFolder::Logs:
            return in_detected(environment.data_dir, "Logs");
        case KnownFolder::Modlists:
            return created(manager / "Modlists");
        case KnownFolder::ModConfig:
            return in_detected(environment.data_dir, "ModConfig");
        case KnownFolder::DataBackups:
            return created(data_backups_folder(environment));
        case KnownFolder::Saves:
            return in_detected(environment.data_dir, "Saves");
        case KnownFolder::WorldBackups:
            return created(manager / "World Backups");
        case KnownFolder::AppLogs:
            return created(log::log_folder(manager));
        case KnownFolder::AppLogFile:
            // Not marked for creation: when the log folder is missing there is no log file to show
            // either, and the caller's existence check reports it.
            return KnownFolderPlace{log::log_folder(manager), false, true};
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return Err{std::string(folder_not_found_yet_text)};
}

fs::path data_backups_folder(const DetectedEnvironment& environment) {
    const auto& location = environment.settings.data_backup_location;
    if (location) {
        const std::string_view trimmed = trim_white_space(*location);
        // A setting that is not blank is taken as written; a relative one is not joined to the
        // manager folder.
        if (!trimmed.empty()) return fs::path(trimmed);
    }
    return fs::path(environment.manager_dir.path) / "Data Folder Backups";
}

std::optional<fs::path> newest_manager_log_file(const fs::path& folder) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return std::nullopt;
    std::optional<fs::path> newest;
    fs::file_time_type newest_time{};
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::directory_entry& entry = *entries;
        if (!log::is_manager_log_file_name(valid_utf8(entry.path().filename().native()))) continue;
        // Kept apart from `error`, so that one unreadable entry is skipped without making the
        // whole listing count as failed below.
        std::error_code time_error;
        const fs::file_time_type written = entry.last_write_time(time_error);
        if (time_error) continue;
        // The first match is taken without comparing, because a file time can lie before the
        // clock's default value. With times 10, 12, 12 the third file wins, as an equal time
        // replaces the earlier one.
        if (!newest || written >= newest_time) {
            newest = entry.path();
            newest_time = written;
        }
    }
    // A failed increment ends the loop as if the listing were complete; the newest file of a
    // partial listing is not returned.
    if (error) return std::nullopt;
    return newest;
}

}  // namespace tovrin::app
