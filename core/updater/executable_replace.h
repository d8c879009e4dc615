// Putting a new build in place of the manager's executable on this system.
//
// The new bytes go to a staged file beside the executable, created under a name no other attempt
// can share; the staged file then takes the executable's permission bits and is renamed over it.
// The running process keeps its open image meanwhile, and the next start from the same path runs
// the new build. Blocking file work on the calling thread; no shared state. Failures are the
// system's error texts.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/platform/os.h"
#include "core/result.h"

namespace tovrin::updater {

// The running executable's path as the system reports it.
Result<std::filesystem::path, std::string> running_executable_path();

// The executable's path with its extension replaced by "update-{unique}" and, on Windows, ".exe"
// after it (a name without an extension gets it appended): on Windows tovrin.exe with unique
// "1a2b" stages as tovrin.update-1a2b.exe, on Linux tovrin as tovrin.update-1a2b.
std::filesystem::path staged_update_path(const std::filesystem::path& executable,
                                         std::string_view unique, Os os = current_os());

// Whether `executable` can be replaced in place: an existing regular file that the player may
// write, in a folder the player may write.
bool can_replace_in_place(const std::filesystem::path& executable);

// Where a staged write went: its path, and the system's error text when it failed.
struct StagedWrite {
    std::filesystem::path path;
    std::string error;  // empty on success
};

// Creates a new staged file for `executable` (a fresh unique name each time) holding `bytes`,
// synced to disk. On failure the path is the one it tried, and what it had written is removed.
StagedWrite write_staged_update(const std::filesystem::path& executable, std::string_view bytes);

// Gives `staged` the permission bits of `executable` and renames it over `executable`.
Result<Ok, std::string> replace_executable(const std::filesystem::path& staged,
                                           const std::filesystem::path& executable);

}  // namespace tovrin::updater
