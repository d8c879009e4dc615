// Saving an edited mod configuration file, with one step of undo: before a file is overwritten,
// its content is copied to the undo folder under the same relative path, and that copy comes
// back as `previous` with every later read.
//
// Locks: saves of one file (one full target path) in this process run one after another under a
// per-file lock, from the undo copy to the reply, so two saves can never mix their undo copies or
// their texts; saves of different files run in parallel. The new text replaces the file through
// an atomic update with a temporary name of its own (write_file_below: no link below ModConfig
// is ever followed), so a reader (the game, another program) sees the old file or the new one,
// never a part. Blocks on file work; nothing is logged.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/core_error.h"
#include "core/mods/configs/config_types.h"
#include "core/result.h"

namespace tovrin::mods {

// Saves `text`, byte for byte, as data_folder/"ModConfig"/normalized path and returns the file
// as read back with its undo copy. Fails, writing nothing, with Io at the path as given ("not
// inside the ModConfig folder") or with Parse at the full target path ("Not valid JSON: ..." /
// "Not valid YAML: ...") when the text does not parse for the target's format, or with Io of
// kind InvalidInput at the link (kLinkNotWrittenThrough) when a link lies on the way below
// ModConfig or is the target itself, wherever it points. When the target
// is an existing file, its content first goes to undo_folder/normalized path (Io at that copy's
// folder or path on failure, the target untouched); a new file leaves an older undo copy alone.
// Then the target's folders are made and the text written (Io at the folder or the target; the
// target keeps its old content). A failed read-back is its Io error; the file is saved then.
Result<ConfigFile> save_mod_config(const std::filesystem::path& data_folder,
                                   const std::filesystem::path& undo_folder,
                                   std::string_view relative_path, std::string_view text);

}  // namespace tovrin::mods
