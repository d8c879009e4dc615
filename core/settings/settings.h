// Settings and Profile: everything the manager remembers about its user's choices, the content of
// the settings file "tovrin3-settings.json" in the manager folder (read and written by
// core/settings/settings_file.h, in the exact form of core/settings/settings_json.h).
//
// The active profile has no record of its own: its values are the four top-level fields
// game_directory, data_directory, target_game_version and custom_shortcut_path, and
// active_profile names it. `profiles` holds stored copies, which store_active_profile refreshes.
// Keys of the file that this version does not know travel in unknown_fields and are written back
// on every save, so that an older manager never destroys what a newer one stored.
//
// Folders and files are plain texts exactly as chosen; nothing here checks or normalises them.
// Plain values: callers copy them whole, change the copy and save it. No state, any thread.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/describe/describe.h"
#include "core/sessions/usage_state.h"

namespace tovrin {

// The target game version that ignores compatibility and always offers the newest release.
inline constexpr std::string_view TARGET_LATEST = "latest";

// One stored game profile.
struct Profile {
    std::string name;
    std::optional<std::string> game_directory;
    std::optional<std::string> data_directory;
    std::optional<std::string> target_game_version;
    std::optional<std::string> custom_shortcut_path;

    bool operator==(const Profile&) const = default;
};

// The fields in the order of the keys in the file; the defaults are those of default_settings().
struct Settings {
    std::uint32_t schema_version = 1;
    std::optional<std::string> game_directory;
    std::optional<std::string> data_directory;
    bool close_after_launch = false;
    bool offline_mode = false;
    std::optional<std::string> target_game_version;
    bool require_exact_version_match = false;
    std::uint32_t mod_cache_limit_mb = 2048;
    std::map<std::string, std::string> skipped_mod_versions;
    std::vector<std::string> update_exclusions;
    std::vector<std::string> favourite_mods;
    bool legacy_preferences_imported = false;
    std::vector<std::string> hidden_online_modlists;
    std::vector<std::string> hidden_online_authors;
    std::vector<std::string> hidden_online_author_ids;
    bool mod_usage_tracking = true;
    bool mod_usage_scanned = false;
    UsageState mod_usage;
    bool auto_data_backups = false;
    std::uint32_t max_data_backups = 0;
    std::optional<std::string> data_backup_location;
    std::string theme = "darkVs";
    std::map<std::string, std::string> custom_palette;
    std::vector<Profile> profiles;
    std::string active_profile = "Default";
    bool verbose_logging = false;
    bool legacy_m5_imported = false;
    std::optional<std::string> custom_shortcut_path;
    bool legacy_shortcut_imported = false;
    // Keys of the file that this version does not know, with their values, in file order. Always
    // a JSON object; its members are written as further keys after the 28 above.
    nlohmann::ordered_json unknown_fields = nlohmann::ordered_json::object();

    bool operator==(const Settings&) const = default;
};

// Every default: no folders chosen, no lists, theme "darkVs", profile "Default", usage tracking
// on, a mod cache limit of 2048 MB.
Settings default_settings();

template <>
inline constexpr auto describe<Profile> = desc::record(
    "Profile",
    desc::doc("A game profile; the active profile's values live in the top-level settings "
              "fields, the others are kept here and swapped in on a switch."),
    desc::field("name", &Profile::name), desc::field("gameDirectory", &Profile::game_directory),
    desc::field("dataDirectory", &Profile::data_directory),
    desc::field("targetGameVersion", &Profile::target_game_version),
    desc::field("customShortcutPath", &Profile::custom_shortcut_path));

template <>
inline constexpr auto describe<Settings> = desc::record(
    "Settings", desc::doc("The content of the settings file."),
    desc::field("schemaVersion", &Settings::schema_version),
    desc::field("gameDirectory", &Settings::game_directory,
                desc::doc("Game folder chosen by the user; null = detect.")),
    desc::field("dataDirectory", &Settings::data_directory,
                desc::doc("Data folder chosen by the user; null = detect.")),
    desc::field("closeAfterLaunch", &Settings::close_after_launch,
                desc::doc("Close the manager after starting the game.")),
    desc::field("offlineMode", &Settings::offline_mode, desc::doc("Never use the network.")),
    desc::field("targetGameVersion", &Settings::target_game_version,
                desc::doc("Game version releases are matched against; null = the installed game "
                          "version; \"latest\" = ignore compatibility and always offer the newest "
                          "release.")),
    desc::field("requireExactVersionMatch", &Settings::require_exact_version_match,
                desc::doc("A release counts as compatible only if it lists the exact game "
                          "version.")),
    desc::field("modCacheLimitMb", &Settings::mod_cache_limit_mb,
                desc::doc("Size limit of the library of downloaded and replaced mod versions "
                          "under `Temp Cache/Cached Mods`; 0 keeps nothing.")),
    desc::field("skippedModVersions", &Settings::skipped_mod_versions,
                desc::doc("Lower-case mod id to the version the user skipped.")),
    desc::field("updateExclusions", &Settings::update_exclusions,
                desc::doc("Lower-case mod ids left out of updating all.")),
    desc::field("favouriteMods", &Settings::favourite_mods,
                desc::doc("Lower-case mod ids starred in the browser.")),
    desc::field("legacyPreferencesImported", &Settings::legacy_preferences_imported,
                desc::doc("The previous major version's preferences were copied over.")),
    desc::field("hiddenOnlineModlists", &Settings::hidden_online_modlists,
                desc::doc("Registry ids of online modlists the user hid.")),
    desc::field("hiddenOnlineAuthors", &Settings::hidden_online_authors,
                desc::doc("Lower-case uploader names the user hid; they hide only lists "
                          "published without an uploader id.")),
    desc::field("hiddenOnlineAuthorIds", &Settings::hidden_online_author_ids,
                desc::doc("Uploader ids (player keys) of the online modlist authors the user "
                          "hid.")),
    desc::field("modUsageTracking", &Settings::mod_usage_tracking,
                desc::doc("Count long play sessions and ask which mods work.")),
    desc::field("modUsageScanned", &Settings::mod_usage_scanned,
                desc::doc("The first log scan is done; earlier sessions don't count.")),
    desc::field("modUsage", &Settings::mod_usage),
    desc::field("autoDataBackups", &Settings::auto_data_backups,
                desc::doc("Back up the data folder before every launch.")),
    desc::field("maxDataBackups", &Settings::max_data_backups,
                desc::doc("Data-folder backups kept per data folder and game version; 0 = all.")),
    desc::field("dataBackupLocation", &Settings::data_backup_location,
                desc::doc("Where data-folder backups go; null = `Data Folder Backups` in the "
                          "manager folder.")),
    desc::field("theme", &Settings::theme,
                desc::doc("One of \"darkVs\", \"dark\", \"light\", \"custom\".")),
    desc::field("customPalette", &Settings::custom_palette,
                desc::doc("CSS variable name to colour, for the custom theme.")),
    desc::field("profiles", &Settings::profiles),
    desc::field("activeProfile", &Settings::active_profile),
    desc::field("verboseLogging", &Settings::verbose_logging,
                desc::doc("More detailed logging from the next start.")),
    desc::field("legacyM5Imported", &Settings::legacy_m5_imported,
                desc::doc("The previous major version's backups, theme and profiles were copied "
                          "over.")),
    desc::field("customShortcutPath", &Settings::custom_shortcut_path,
                desc::doc("A file opened instead of the game executable to start the game; per "
                          "profile.")),
    desc::field("legacyShortcutImported", &Settings::legacy_shortcut_imported,
                desc::doc("The previous major version's custom shortcut was copied over.")),
    desc::field("unknownFields", &Settings::unknown_fields, desc::flatten,
                desc::doc("Keys written by a newer version, kept and written back so that an "
                          "older version never drops them.")));

}  // namespace tovrin
