// Copies of a world save taken before a launch, and putting one back.
//
// `back_up_world` copies the save into its world's folder through a ".partial" file with
// progress and cancel, reuses the newest copy when the save has not changed, records the new copy
// before it deletes the copies beyond the newest five, and returns the copy's record.
// `restore_world_copy` puts a recorded copy (or "before-restore.vcdbs") back over the save,
// keeping the current save as "before-restore.vcdbs" first; the save is only ever replaced by one
// rename. Recorded names that are not plain file names are never opened or deleted.
// Both block on the calling thread (the blocking-task pool).
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "core/core_error.h"
#include "core/result.h"
#include "core/worlds/world_types.h"

namespace tovrin::worlds {

// Called with bytes copied and bytes in all.
using CopyProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

inline constexpr std::size_t kWorldCopyBuffer = 4 * 1024 * 1024;
inline constexpr std::string_view kCopyMissing = "That copy of the world no longer exists.";

// `cancel` may be null; when set before a read, the copy stops with "Cancelled." at the
// temporary file and the temporary file is removed.
Result<WorldBackup> back_up_world(const std::filesystem::path& manager_dir,
                                  const std::filesystem::path& save,
                                  const std::atomic<bool>* cancel, const CopyProgress& progress);

// "{stamp}.vcdbs", or "{stamp} (n).vcdbs" for the first n from 2 whose name is free in `folder`.
std::string free_copy_name(const std::filesystem::path& folder, std::string_view stamp);

Status restore_world_copy(const std::filesystem::path& manager_dir,
                          const std::filesystem::path& save, std::string_view file);

}  // namespace tovrin::worlds
