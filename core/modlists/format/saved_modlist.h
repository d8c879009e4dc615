// What happens to a modlist between reading it and using it: saved lists lose their switched-off
// entries (with the config files only those entries had), the config files a list carries in
// either of its two shapes are worked out, and file names of config files are made safe.
//
// Pure functions; any thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modlists/format/modlist.h"

namespace tovrin::modlists {

// Removes the `mods` entries whose isActive is false; then, when any was removed, the
// `configurations` entries of mods that only removed entries named (configurations becomes
// absent when that empties it).
void drop_inactive_entries(Modlist& list);

// The config files of a list: for each distinct entry without a `configurations` entry of its
// own, its older-shape content; then every `configurations` entry with an id. Each has modId,
// fileName (legacy_config_file_name) and content present; empty contents and exact repeats are
// dropped.
std::vector<ModlistConfig> modlist_configs(const Modlist& list);

// How many files modlist_configs gives, without unpacking anything: a packed older-shape content
// counts as a file (of a list read with its packed texts kept).
std::size_t count_modlist_configs(const Modlist& list);

// A safe file name for a mod's config file: the last path component of `file_name`, its stem
// made a safe file name (else the mod id made one, else "modconfig"), and its extension kept when
// it is .json, .yaml or .yml in any case, else ".json".
std::string legacy_config_file_name(const std::optional<std::string>& file_name,
                                    std::string_view mod_id);

// Whether the path's final component has an extension (after its last dot, which is not its
// first character) equal to `extension` (given without the dot), ignoring ASCII case.
bool path_has_extension(const std::filesystem::path& path, std::string_view extension);

// The final component without its last extension (a name whose only dot is its first character
// stays whole, ".." stays ".."), bytes that are not UTF-8 as U+FFFD; empty when the path has no
// final name.
std::string file_stem_text(const std::filesystem::path& path);

}  // namespace tovrin::modlists
