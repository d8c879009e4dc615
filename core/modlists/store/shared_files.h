// Small file operations that the stored-list code, the mod-configuration code and the automatic
// backup share. No state and no lock; the ones that read files block on them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/modlists/format/modlist.h"

namespace tovrin::modlists {

// The path's parts as text joined with "/" (bytes that are not UTF-8 as U+FFFD); a root part
// becomes "\"; "." and ".." parts stay.
std::string relative_path_text(const std::filesystem::path& path);

// The file a config entry would replace, read before the list's config files are written: the
// entry's relativePath made safe and kept inside ModConfig; nothing when that is refused or the
// file cannot be read as text.
std::optional<ModlistConfig> current_config_entry(const std::filesystem::path& mod_config_folder,
                                                  const ModlistConfig& entry);

// The automatic backups among which the newest are kept: the folder's entries with the extension
// "json" (exactly) whose stem neither ends with "_AppStarted" nor contains "-- AppStarted" (the
// previous major version's backups, never pruned). Listing order; unreadable entries skipped.
std::vector<std::filesystem::path> prunable_backup_files(const std::filesystem::path& folder);

// Each text trimmed, blank ones left out, in order.
std::vector<std::string> trimmed_non_empty(const std::vector<std::string>& texts);

}  // namespace tovrin::modlists
