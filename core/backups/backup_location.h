// Where the backups folder may lie relative to the data folder. Beside it or anywhere outside it
// is fine. Directly inside it is fine too: the backup leaves it out and the restore leaves it in
// place. Deeper inside (in "Saves", in "Mods/x") the backup still leaves it out at every level,
// but a restore would set it aside with the folder that holds it, so a restore refuses. The data
// folder itself, or a folder holding it, is refused by both: every backup would hold the earlier
// ones. Paths are compared in their canonical forms (a folder that does not exist yet by the
// nearest one that does). Blocking file queries on the calling thread.
#pragma once

#include <filesystem>
#include <optional>

#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::backups {

enum class BackupsPlace { Outside, DirectlyInside, DeeperInside, IsDataFolder, HoldsDataFolder };

struct BackupsLocation {
    BackupsPlace place = BackupsPlace::Outside;
    std::filesystem::path data;     // canonical
    std::filesystem::path backups;  // canonical
};

BackupsLocation locate_backups_folder(const std::filesystem::path& data_dir,
                                      const std::filesystem::path& backups_dir);

// Fails with InvalidInput at the backups folder when it is the data folder or holds it.
Status check_backups_location(const std::filesystem::path& data_dir,
                              const std::filesystem::path& backups_dir);

// The same, and also refuses a backups folder deeper inside the data folder.
Status check_restore_location(const std::filesystem::path& data_dir,
                              const std::filesystem::path& backups_dir);

// Whether `inner` is `outer` or lies below it, compared part by part.
bool lies_within(const std::filesystem::path& inner, const std::filesystem::path& outer);

}  // namespace tovrin::backups
