// The previous major version's configuration, "TovrinConfiguration.json" in the manager folder:
// read on every detection, used as a fallback for the game and data folders, and copied into the
// current settings once per group, each group guarded by its own flag in Settings.
//
// Contract:
// - The file is never written, moved or deleted here.
// - read_legacy_config: a missing file gives nothing, silently. An unreadable or non-UTF-8 file is
//   Io at the file; text that is neither JSON nor JSON5 is Parse at the file with the JSON5
//   reader's message. Wrong types and blank values inside a file that parses are no errors: each
//   counts as absent, and a bad palette colour drops only its own entry.
// - import_legacy_config changes only the settings value it is given (detection's copy); the
//   import becomes permanent, flags included, with the next save of the settings.
// - No state, no locks; any thread. Reading blocks on the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/core_error.h"
#include "core/json/json.h"
#include "core/result.h"
#include "core/settings/settings.h"

namespace tovrin {

inline constexpr std::string_view legacy_config_file_name = "TovrinConfiguration.json";

// The file as read. Texts are trimmed; lower-case ids are ASCII-lower-cased.
struct LegacyConfig {
    std::string active_profile = "Default";
    std::vector<std::string> bulk_update_exclusions;  // lower-case mod ids, file order
    std::vector<Profile> other_profiles;              // every profile but the active one
    std::optional<std::string> target_game_version;   // "__target_latest__" becomes "latest"
    std::optional<std::string> custom_data_backup_location;
    std::optional<std::string> theme;  // "darkVs", "dark", "light" or "custom"
    std::optional<std::uint32_t> maximum_data_backups;
    std::map<std::string, std::string> skipped_mod_versions;  // lower-case mod id to version
    std::map<std::string, std::string> palette;               // CSS variable name to CSS colour
    std::optional<bool> require_exact_version_match;
    std::optional<bool> disable_internet_access;
    std::optional<bool> cache_all_versions_locally;
    std::optional<bool> automatic_data_backups;
    std::optional<std::filesystem::path> data_directory;
    std::optional<std::filesystem::path> game_directory;
    std::optional<std::filesystem::path> custom_shortcut_path;

    bool operator==(const LegacyConfig&) const = default;
};

// Reads manager_dir/"TovrinConfiguration.json"; nothing when there is no such file.
Result<std::optional<LegacyConfig>> read_legacy_config(const std::filesystem::path& manager_dir);

// The configuration held by an already parsed file (any JSON value; a non-object gives only
// active_profile "Default").
LegacyConfig legacy_config_from_json(const json::Json& root);

// Copies the three groups (preferences, backups/theme/profiles, custom shortcut) into `settings`,
// each only while its flag is false; each sets its flag first, whether or not anything is copied.
void import_legacy_config(Settings& settings, const LegacyConfig& legacy);

}  // namespace tovrin
