// What a data backup takes from the data folder: every file below it in walk order with its
// "/"-separated relative path, and the direct entries of "Saves" (the saves), leaving out "Cache"
// at the top, the restore's own folders at the top, the backups folder at every level (Saves
// included) and what can't be kept. A link to a file, at any depth and among the saves, is taken
// as the file it shows, as the game takes it. A top-level link to a folder is taken as that folder
// (a linked Saves is backed up with its worlds), unless it leads back to the data folder or above;
// links to folders below the top are never followed.
//
// Nothing is lost without a word: a name that is not UTF-8 (a zip entry and the manifest can't
// hold it as it is) fails the walk naming the entry, and what the walk meets but can't keep (a
// folder that can't be listed, a link to a folder below the top, a dangling link, a pipe or
// device) is named in `left_out`. Only collects; blocking file work on the calling thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::backups {

// The path is kept as its native text: a `std::filesystem::path` also holds its parsed parts,
// which at tens of thousands of files was the largest part of a backup's memory.
struct DataFile {
    std::string path;      // native
    std::string relative;  // "/"-separated, below the data folder
    std::uint64_t size = 0;
};

struct SaveSource {
    std::filesystem::path path;
    std::string name;
    bool is_directory = false;
    // The backups folder, when it lies inside this folder save: left out of it.
    std::optional<std::filesystem::path> leave_out;
};

struct BackupSources {
    std::vector<DataFile> files;
    std::vector<SaveSource> saves;
    // Whether "Saves" has at least one entry.
    bool saves_folder_used = false;
    // Relative paths of what was met but can't be kept; a folder's ends with "/".
    std::vector<std::string> left_out;
};

// Fails with Io at the data folder or at "Saves" when either can't be listed, and with
// InvalidData at an entry whose name is not UTF-8.
Result<BackupSources> collect_backup_sources(const std::filesystem::path& data_dir,
                                             const std::filesystem::path& backups_dir);

// The failure for an entry whose name is not UTF-8.
CoreError not_utf8_name_error(const std::filesystem::path& path);

// An item's progress count: its size, at least 1.
inline std::uint64_t progress_count(std::uint64_t size) { return size > 0 ? size : 1; }

}  // namespace tovrin::backups
