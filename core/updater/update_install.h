// `download_and_install`: downloads the installable build of an update, checks its signature
// against the update key, and puts it in place of the executable.
//
// Nothing touches the disk before the signature holds; the staged file is gone afterwards whether
// the replacement worked or not. Only one install runs per process at a time: a second call while
// one runs fails at once. Blocking, on the caller's thread (the download included, up to 600
// seconds). Failures are the texts shown to the player.
#pragma once

#include <cstddef>
#include <string>

#include "core/result.h"
#include "core/updater/release_records.h"
#include "core/updater/updater_setup.h"

namespace tovrin::updater {

// The largest download held in memory for verification.
inline constexpr std::size_t max_update_bytes = std::size_t{512} << 20;

Result<Ok, std::string> download_and_install(const AvailableUpdate& update,
                                             const UpdaterSetup& setup);

}  // namespace tovrin::updater
