// Internal to core/mods: the readers of the two kinds of mod that carry a manifest, called by
// scan_mod_entry once it knows the kind. Same contract as core/mods/mod_entry.h.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/mods/entry_metadata.h"
#include "core/mods/mod_entry.h"

namespace tovrin::mods::detail {

// A zip mod: from the zip scan cache when unchanged, else read and stored in the cache.
ScannedMod read_zip_mod(const std::filesystem::path& path, std::string_view file_name,
                        std::string_view stem, const EntryMetadata& metadata);

// A folder mod; none when the folder holds no modinfo.json. Never cached.
std::optional<ScannedMod> read_folder_mod(const std::filesystem::path& path,
                                          std::string_view folder_name,
                                          const EntryMetadata& metadata);

}  // namespace tovrin::mods::detail
