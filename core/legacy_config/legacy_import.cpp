// Copying the previous version's configuration into the settings, one group per flag. A group
// sets its flag before it copies, so that a group runs once even when it finds nothing to copy.
#include <algorithm>

#include "core/legacy_config/legacy_config.h"
#include "core/text/ascii.h"
#include "core/settings/settings_edit.h"

namespace tovrin {

namespace {

// Each kind of value has its own precedence: lists are merged, the two switches overwrite the
// current setting when the legacy file held one, and the target game version only fills a gap.
void import_preferences(Settings& settings, const LegacyConfig& legacy) {
    for (const auto& [id, version] : legacy.skipped_mod_versions) {
        // try_emplace keeps an entry that is already there, so a version skipped in the current
        // settings wins over the legacy one for the same id.
        settings.skipped_mod_versions.try_emplace(id, version);
    }
    for (const std::string& id : legacy.bulk_update_exclusions) {
        set_lowercase_member(settings.update_exclusions, id, true);
    }
    if (legacy.require_exact_version_match) {
        settings.require_exact_version_match = *legacy.require_exact_version_match;
    }
    if (legacy.disable_internet_access) settings.offline_mode = *legacy.disable_internet_access;
    // Only an explicit false sets the limit to 0; an absent value or true keeps the current limit.
    if (legacy.cache_all_versions_locally.has_value() && !*legacy.cache_all_versions_locally) {
        settings.mod_cache_limit_mb = 0;
    }
    if (!settings.target_game_version) settings.target_game_version = legacy.target_game_version;
}

bool has_profile_named(const std::vector<Profile>& profiles, const std::string& name) {
    return std::any_of(profiles.begin(), profiles.end(), [&](const Profile& profile) {
        return equals_ignoring_ascii_case(profile.name, name);
    });
}

void import_backups_theme_and_profiles(Settings& settings, const LegacyConfig& legacy) {
    if (legacy.automatic_data_backups) settings.auto_data_backups = *legacy.automatic_data_backups;
    if (legacy.maximum_data_backups) settings.max_data_backups = *legacy.maximum_data_backups;
    if (!settings.data_backup_location) {
        settings.data_backup_location = legacy.custom_data_backup_location;
    }
    if (legacy.theme) settings.theme = *legacy.theme;
    // The palette is taken whole or not at all; legacy colours are never mixed into a custom
    // palette that already has entries.
    if (!legacy.palette.empty() && settings.custom_palette.empty()) {
        settings.custom_palette = legacy.palette;
    }
    for (const Profile& profile : legacy.other_profiles) {
        if (profile.name == settings.active_profile) continue;
        // The check runs against the growing list, so of two legacy profiles named "Test" and
        // "test" only the first is added.
        if (has_profile_named(settings.profiles, profile.name)) continue;
        settings.profiles.push_back(profile);
    }
}

void import_shortcut(Settings& settings, const LegacyConfig& legacy) {
    if (settings.custom_shortcut_path || !legacy.custom_shortcut_path) return;
    // The shortcut is taken over only when both configurations have the same active profile,
    // ignoring ASCII case.
    if (!equals_ignoring_ascii_case(legacy.active_profile, settings.active_profile)) return;
    // u8string gives UTF-8 on every platform; the copy only changes the character type from
    // char8_t to char.
    const std::u8string text = legacy.custom_shortcut_path->u8string();
    settings.custom_shortcut_path = std::string(text.begin(), text.end());
}

}  // namespace

// The three flags are independent, so settings that already carry one of them still receive the
// other groups.
void import_legacy_config(Settings& settings, const LegacyConfig& legacy) {
    if (!settings.legacy_preferences_imported) {
        settings.legacy_preferences_imported = true;
        import_preferences(settings, legacy);
    }
    if (!settings.legacy_m5_imported) {
        settings.legacy_m5_imported = true;
        import_backups_theme_and_profiles(settings, legacy);
    }
    if (!settings.legacy_shortcut_imported) {
        settings.legacy_shortcut_imported = true;
        import_shortcut(settings, legacy);
    }
}

}  // namespace tovrin
