// Where a modlist's config files go under the data folder's ModConfig, writing them there, and
// reading what they would replace (so the automatic backup before an apply keeps it).
//
// Nothing leaves ModConfig: a target is the entry's relativePath made safe
// (normalize_relative_path), else its plain fileName; and no write follows a link below ModConfig
// (write_file_below): a link on the way to a target, or at the target itself, fails that file,
// wherever it points, and the snapshot skips such a target the same way. Writes are atomic
// updates with temporary names of their own. No state and no lock; blocks on file work.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/modlists/format/modlist.h"

namespace tovrin::modlists {

struct ConfigWriteReport {
    std::uint32_t written = 0;
    std::vector<std::string> failures;  // "{target}: {error}", in list order
};

// One relative target per entry, in order: the cleaned relativePath, else the fileName; a path
// already taken in this call (fully lower-cased) gets "_1", "_2", … between stem and extension.
std::vector<std::filesystem::path> config_target_paths(const std::vector<ModlistConfig>& entries);

// Writes each entry's content at ModConfig/target, creating folders; never stops early. A link
// in the way fails its file with kLinkNotWrittenThrough.
ConfigWriteReport write_modlist_configs(const std::filesystem::path& data_folder,
                                        const std::vector<ModlistConfig>& entries);

// The current texts of the files the entries would replace; entries whose file cannot be read as
// text are left out.
std::vector<ModlistConfig> snapshot_configs_to_overwrite(const std::filesystem::path& data_folder,
                                                         const std::vector<ModlistConfig>& entries);

// Whether `path`, with the links of its existing part resolved, lies inside `root` (resolved the
// same way).
bool resolves_inside(const std::filesystem::path& root, const std::filesystem::path& path);

}  // namespace tovrin::modlists
