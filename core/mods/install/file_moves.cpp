// Copies through a temporary file, moves with a copy fallback, and renames that never replace.

#include "core/mods/install/file_moves.h"

#include <cerrno>

#include <unistd.h>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/mods/install/file_copy.h"

namespace tovrin::mods {

namespace fs = std::filesystem;

namespace {

std::error_code last_os_error() { return std::error_code(errno, std::generic_category()); }

}  // namespace

Status move_file(const fs::path& source, const fs::path& target, CopyKind kind) {
    if (auto created = create_parent_of(target); !created) return created;
    const fs::path temporary = process_temporary_path(target);
    // The bytes are synced under the temporary name before the rename, so `target` never names a
    // file whose data is still on its way to the disk.
    if (auto error = copy_into_new_file(source, temporary, CopyFlush::Sync, kind))
        return Err{path_io_error(temporary, error)};
    auto renamed = rename_with_retry(temporary, target);
    // With SpentSourceLink the temporary name may be a second link to the source's own file;
    // unlinking it drops that name only.
    if (!renamed) ::unlink(temporary.c_str());
    return renamed;
}

Status move_into_library(const fs::path& source, const fs::path& target) {
    if (auto created = create_parent_of(target); !created) return created;
    if (::rename(source.c_str(), target.c_str()) == 0) return ok_status;
    // Any rename error leads here, so the caller sees the copy's error instead. The source is
    // deleted only after this succeeds.
    if (auto copied = move_file(source, target, CopyKind::Bytes); !copied) return copied;
    if (::unlink(source.c_str()) != 0) return Err{path_io_error(source, last_os_error())};
    return ok_status;
}

}  // namespace tovrin::mods
