// Moving a file or folder to the desktop's trash, from where the player can restore it. On Linux
// this is the freedesktop trash as GIO implements it: the item is renamed into the trash folder of
// its file system (the home trash, or the volume's own ".Trash-<uid>"), with an info file that
// records where it came from. A link is moved as the link itself; nothing is ever followed, and
// nothing is deleted for good when no trash can take the item.
//
// No state and no lock: runs on the calling thread and blocks for the rename (and, across file
// systems, for GIO's copy). Failures are CoreError::Io at the path.
#pragma once

#include <filesystem>

#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::mods {

// Moves `path` to the trash as one item. Fails with Io at `path` whose text is GIO's description
// of the failure (no such file, no trash on that volume, no permission, ...).
Status move_to_trash(const std::filesystem::path& path);

}  // namespace tovrin::mods
