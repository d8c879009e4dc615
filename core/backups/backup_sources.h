// What a data backup takes from the data folder: every file below it in walk order with its
// "/"-separated relative path, and the direct entries of "Saves" (the saves), leaving out "Cache"
// at the top, the backups folder wherever it lies, links below the top (never followed, never
// copied) and anything that is neither file nor folder. A top-level link to a folder is taken as
// that folder, as the game takes it (a linked Saves is backed up with its worlds), unless it leads
// back to the data folder or above. Only collects; blocking file work on the calling
// thread.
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
};

struct BackupSources {
    std::vector<DataFile> files;
    std::vector<SaveSource> saves;
    // Whether "Saves" has at least one entry.
    bool saves_folder_used = false;
};

// Fails with Io at the data folder or at "Saves" when either can't be listed.
Result<BackupSources> collect_backup_sources(const std::filesystem::path& data_dir,
                                             const std::filesystem::path& backups_dir);

// An item's progress count: its size, at least 1.
inline std::uint64_t progress_count(std::uint64_t size) { return size > 0 ? size : 1; }

}  // namespace tovrin::backups
