// The copy under every install's file moves: a fresh file that no link can redirect, holding the
// source's bytes, either synced to the disk before it returns or only sent on its way there (a
// batch of copies then flushes them together, see staged_copies.h). The bytes are copied by the
// kernel (a clone of the blocks where the file system can share them, as cp does); a source that
// its caller deletes right afterwards (a download) may instead lend its file itself.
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

enum class CopyKind {
    // A copy of the bytes: the two files stay apart, whatever is later written into either.
    Bytes,
    // A second name (a hard link) of the source's file where it is a regular file (not a
    // symbolic link) on the copy's file system, else a copy of the bytes. Only for a source that
    // nobody keeps: its caller deletes it once the copy is in place, so the copy is then the
    // file's one name and nothing written into one name can reach another. (A player may write
    // into the files in Mods, so an install never shares a file that is kept, such as the mod
    // library's.) The copy has the source's permission bits and times.
    SpentSourceLink,
};

// Copies `source` into a new file at `copy` (a copy of the bytes gets mode 0644). Whatever is at
// `copy` first (a leftover, or a link planted there) is removed, and the new name is made
// exclusively (a byte copy with O_EXCL | O_NOFOLLOW, a link never replaces or follows what is
// there), so the bytes can never land elsewhere. CopyFlush::Sync also flushes a linked file, whose
// bytes may be a fresh download's. On failure the error of the step that failed; a partial copy
// then stays at `copy` for the caller to remove.
std::error_code copy_into_new_file(const std::filesystem::path& source,
                                   const std::filesystem::path& copy, CopyFlush flush,
                                   CopyKind kind);

// The two halves of a byte copy made later on another thread (a batch's copies run side by side):
// make_copy_file checks that `source` opens and makes the empty file at `copy` as
// copy_into_new_file does; fill_copy_file then writes the bytes into the file at `copy`, opened
// without following a link and never created, so that a file removed or replaced by a link in
// between is an error. The errors are those of copy_into_new_file.
std::error_code make_copy_file(const std::filesystem::path& source,
                               const std::filesystem::path& copy);
std::error_code fill_copy_file(const std::filesystem::path& source,
                               const std::filesystem::path& copy, CopyFlush flush);

// Creates the folders above `target` (none for a bare name); a failure is Io at the parent.
Status create_parent_of(const std::filesystem::path& target);

}  // namespace tovrin::mods
