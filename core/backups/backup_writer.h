// Making a data backup: the zip "{name}.zip" (written as a unique_temporary_path beside it
// and renamed when complete) with the data files, the "Data/Saves/" entry and the manifest last;
// the worlds go to the shared saves store. `make_data_backup` then applies the retention of
// `maxDataBackups`. A failed or cancelled run removes its temporary file and prunes the store.
// Blocking; runs on the blocking-task pool (and oneTBB's workers for the deflate). The caller
// holds the operation lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/backups/archive_pipeline.h"
#include "core/backups/backup_listing.h"
#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::backups {

struct BackupRequest {
    std::filesystem::path backups_dir;
    std::filesystem::path data_dir;
    std::optional<std::string> game_version;
    const std::atomic<bool>* cancel = nullptr;
    BackupProgress progress;
};

Result<BackupSummary> write_data_backup(const BackupRequest& request);

// write_data_backup, then the retention: of the backups of this data folder and game version
// the newest `max_backups` stay (0 keeps all); `protect` (the backup a restore is about to put
// back) is never deleted.
Result<BackupSummary> make_data_backup(const BackupRequest& request, std::uint32_t max_backups,
                                       const std::optional<std::filesystem::path>& protect);

// "YYYY-MM-DDTHH:MM:SS.ffffffZ" of the current UTC time.
std::string utc_now_text();

// The data folder's path text without trailing "/" and "\".
std::string source_folder_text(const std::filesystem::path& data_dir);

}  // namespace tovrin::backups
