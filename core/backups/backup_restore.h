// Restoring a data backup: the whole data folder is replaced by the backup's "Data" part and the
// saves its manifest names, taken from the saves store.
//
// Nothing is changed until the backup reads, every save it names is in the store and the target
// looks like a game data folder. The old entries are then set aside (restore_aside.h), the backup
// is written into the emptied folder, through the data folder's top-level links to folders, and
// the old entries are deleted only when that worked; on failure what was written is removed and
// the old entries are moved back. Every save is hashed as it is copied from the store: an entry
// whose bytes don't match its hash or size fails the restore. Nothing is ever written outside the
// data folder: zip entries with a ".." part, an absolute name, a drive, "\" separators or a
// link's type are skipped, and so is every target, of a zip or a folder backup alike, inside a
// previous-data folder or the backups folder. Blocking; runs on the blocking-task pool while the
// caller holds the operation lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/backups/archive_pipeline.h"
#include "core/backups/backup_manifest.h"
#include "core/backups/restore_aside.h"
#include "core/platform/os.h"
#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::backups {

Status replace_data_folder(const std::filesystem::path& backups_dir, std::string_view id,
                           const std::filesystem::path& data_dir, const BackupProgress& progress,
                           Os os = current_os());

// Accepts a missing or empty folder, or one holding "clientsettings.json", or "Mods" with one of
// the marker folders; refuses a drive root and a folder holding the game itself.
Status check_data_folder(const std::filesystem::path& data_dir, Os os = current_os());

// Whether a zip entry name may be written below the data folder: "Data/" then plain name parts
// separated by "/".
bool is_safe_entry_name(std::string_view name);

}  // namespace tovrin::backups
