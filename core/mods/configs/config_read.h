// Reading one mod configuration file by its relative path under "ModConfig", with its syntax
// checked, and the text of its undo copy.
//
// No state and no lock; blocks on the file reads. Failures are CoreError::Io: at the path as
// given with "not inside the ModConfig folder" when the path is refused, else at the full path.
// A text that does not parse is no failure: the document carries its `parseError`.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/core_error.h"
#include "core/mods/configs/config_types.h"
#include "core/result.h"

namespace tovrin::mods {

// The ConfigDocument of data_folder/"ModConfig"/normalized path: the file read as UTF-8 text (a
// missing file, a folder, a file over kMaxConfigFileBytes or a text that is not UTF-8 fails at
// the full path), the format from
// its extension, the check's tree as compact JSON text or its message.
Result<ConfigDocument> resolve_config_path(const std::filesystem::path& data_folder,
                                           std::string_view relative_path);

// The text at folder/normalized path; none when the path is refused or the file cannot be read.
std::optional<std::string> read_mod_config_text(const std::filesystem::path& folder,
                                                std::string_view relative_path);

// The document and the text of its undo copy under `undo_folder` (none when there is none).
Result<ConfigFile> read_mod_config(const std::filesystem::path& data_folder,
                                   const std::filesystem::path& undo_folder,
                                   std::string_view relative_path);

}  // namespace tovrin::mods
