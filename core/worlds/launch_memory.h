// Remembering launches for the Worlds page: a launch into a known world goes into that world's
// record (newest five kept); a launch without a world is kept in "pending-launch.json" beside the
// worlds' folders, where each listing attributes it to the saves played after it, until the next
// launch without a world replaces it or a data-folder restore retires it.
// Blocking file work on the calling thread; record changes hold the record lock.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/core_error.h"
#include "core/result.h"
#include "core/worlds/world_types.h"

namespace tovrin::worlds {

inline constexpr std::string_view kPendingLaunchFileName = "pending-launch.json";

// Puts `launch` first among the record's launches, sorts them newest first (stable) and keeps
// five; the value only.
void insert_world_launch(WorldRecord& record, WorldLaunch launch);

// Puts `launch` first among the record's launches, sorts them newest first (stable) and keeps
// five, then writes the record.
Status add_world_launch(const std::filesystem::path& records_dir,
                        const std::filesystem::path& save, const WorldLaunch& launch);

// Writes "pending-launch.json" in place (creating the records folder).
Status write_pending_launch(const std::filesystem::path& records_dir, const PendingLaunch& launch);

// The pending launch, or none when the file is missing or not a valid pending launch.
std::optional<PendingLaunch> read_pending_launch(const std::filesystem::path& records_dir);

// Deletes "pending-launch.json"; a missing file is no failure. A data-folder restore writes every
// save anew, so their times no longer tell which were played after the launch: once the launch
// has gone to the saves played so far, the restore retires it.
Status retire_pending_launch(const std::filesystem::path& records_dir);

}  // namespace tovrin::worlds
