// The byte copy under every install's file moves: the source read into a fresh file that no link
// can redirect, either synced to the disk before it returns or only sent on its way there (a
// batch of copies then flushes them together, see staged_copies.h).
//
// Also the parent folders every move creates first. No state and no lock; blocks on file work on
// the calling thread.
#pragma once

#include <filesystem>
#include <system_error>

#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::mods {

enum class CopyFlush {
    // fsync before returning: the copy is on the disk.
    Sync,
    // Start writing the data out without waiting; whoever renames the copy flushes it first.
    StartWriteback,
};

// Copies `source` into a new file at `copy` (mode 0644). Whatever is at `copy` first (a leftover,
// or a link planted there) is removed, and the new file is made with O_EXCL | O_NOFOLLOW, so the
// bytes can never land elsewhere. On failure the error of the step that failed; a partial copy
// then stays at `copy` for the caller to remove.
std::error_code copy_into_new_file(const std::filesystem::path& source,
                                   const std::filesystem::path& copy, CopyFlush flush);

// Creates the folders above `target` (none for a bare name); a failure is Io at the parent.
Status create_parent_of(const std::filesystem::path& target);

}  // namespace tovrin::mods
