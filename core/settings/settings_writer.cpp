// The settings as ordered JSON, laid out by the JSON toolkit's writers, whose text rules (escapes,
// shortest doubles with ".0", two-space indentation, "[]" and "{}") are exactly those of the file.
#include <string>

#include "core/settings/settings_json.h"

namespace tovrin {

namespace {

using json::Json;

Json optional_text(const std::optional<std::string>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// The members of a std::map in its (byte) order. Its keys are unique already, so they are
// appended directly: ordered_json's own insertion searches the object for each key, which is
// quadratic for a large play-session map.
template <class Value>
Json sorted_map(const std::map<std::string, Value>& map) {
    Json object = Json::object();
    auto& members = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
    members.reserve(map.size());
    for (const auto& [key, value] : map) members.emplace_back(key, Json(value));
    return object;
}

template <class Item>
Json list(const std::vector<Item>& items) {
    Json array = Json::array();
    for (const auto& item : items) array.push_back(item);
    return array;
}

Json usage_json(const UsageState& usage) {
    Json object = Json::object();
    object["counted"] = list(usage.counted);
    object["longSessions"] = usage.long_sessions;
    object["mods"] = sorted_map(usage.mods);
    return object;
}

Json profile_json(const Profile& profile) {
    Json object = Json::object();
    object["name"] = profile.name;
    object["gameDirectory"] = optional_text(profile.game_directory);
    object["dataDirectory"] = optional_text(profile.data_directory);
    object["targetGameVersion"] = optional_text(profile.target_game_version);
    object["customShortcutPath"] = optional_text(profile.custom_shortcut_path);
    return object;
}

Json profiles_json(const std::vector<Profile>& profiles) {
    Json array = Json::array();
    for (const Profile& profile : profiles) array.push_back(profile_json(profile));
    return array;
}

}  // namespace

Json settings_to_json(const Settings& s) {
    Json out = Json::object();
    out["schemaVersion"] = s.schema_version;
    out["gameDirectory"] = optional_text(s.game_directory);
    out["dataDirectory"] = optional_text(s.data_directory);
    out["closeAfterLaunch"] = s.close_after_launch;
    out["offlineMode"] = s.offline_mode;
    out["targetGameVersion"] = optional_text(s.target_game_version);
    out["requireExactVersionMatch"] = s.require_exact_version_match;
    out["modCacheLimitMb"] = s.mod_cache_limit_mb;
    out["skippedModVersions"] = sorted_map(s.skipped_mod_versions);
    out["updateExclusions"] = list(s.update_exclusions);
    out["favouriteMods"] = list(s.favourite_mods);
    out["legacyPreferencesImported"] = s.legacy_preferences_imported;
    out["hiddenOnlineModlists"] = list(s.hidden_online_modlists);
    out["hiddenOnlineAuthors"] = list(s.hidden_online_authors);
    out["hiddenOnlineAuthorIds"] = list(s.hidden_online_author_ids);
    out["modUsageTracking"] = s.mod_usage_tracking;
    out["modUsageScanned"] = s.mod_usage_scanned;
    out["modUsage"] = usage_json(s.mod_usage);
    out["autoDataBackups"] = s.auto_data_backups;
    out["maxDataBackups"] = s.max_data_backups;
    out["dataBackupLocation"] = optional_text(s.data_backup_location);
    out["theme"] = s.theme;
    out["customPalette"] = sorted_map(s.custom_palette);
    out["profiles"] = profiles_json(s.profiles);
    out["activeProfile"] = s.active_profile;
    out["verboseLogging"] = s.verbose_logging;
    out["legacyM5Imported"] = s.legacy_m5_imported;
    out["customShortcutPath"] = optional_text(s.custom_shortcut_path);
    out["legacyShortcutImported"] = s.legacy_shortcut_imported;
    if (s.unknown_fields.is_object()) {
        for (const auto& [key, value] : s.unknown_fields.items()) {
            // The reader never keeps a known key here; a caller's stray one must not replace a
            // field or give the object the same key twice.
            if (!out.contains(key)) out[key] = value;
        }
    }
    return out;
}

std::string settings_file_text(const Settings& settings) {
    return json::write_pretty(settings_to_json(settings));
}

std::string settings_json(const Settings& settings) {
    return json::write_compact(settings_to_json(settings));
}

}  // namespace tovrin
