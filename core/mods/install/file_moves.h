// The file moves of installing and updating mods: a copy put into place through a temporary file
// and a move that falls back to copy-and-delete across file systems. (The rename that never
// replaces what is already at the target is fsutil's rename_no_replace.)
//
// No state and no lock: the callers (installs and updates, which run one at a time under the
// application's operation lock) keep concurrent writers apart. Blocks on file work. Failures are
// CoreError::Io naming the path stated at each function.
#pragma once

#include <filesystem>
#include <system_error>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/mods/install/file_copy.h"
#include "core/result.h"

namespace tovrin::mods {

// Puts a copy of `source` at `target` and leaves the source alone: creates the target's parent
// folders (error at the parent), copies the source to the target's process_temporary_path as
// `kind` allows (file_copy.h) and syncs it (error at that temporary path; a partial temporary
// file then stays), and renames it over `target` with rename_with_retry (its error at `target`;
// the temporary file is removed). A link at the temporary path is replaced, never written
// through.
Status move_file(const std::filesystem::path& source, const std::filesystem::path& target,
                 CopyKind kind);

// Moves `source` to `target`: creates the target's parent folders (error at the parent) and
// renames; when the rename fails (another file system, for example) copies with move_file and
// then deletes the source (a failed delete is an error at `source`).
Status move_into_library(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace tovrin::mods
