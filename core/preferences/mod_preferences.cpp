/*
 * Copies the members present in a patch straight onto the given settings and touches nothing else.
 * Ids and version texts are normalised on the way in, so later lookups can rely on one spelling.
 */
#include "core/preferences/mod_preferences.h"

#include "core/settings/settings_edit.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin {

void apply_preferences_patch(const PreferencesPatch& patch, Settings& settings) {
    if (patch.offline_mode) settings.offline_mode = *patch.offline_mode;
    // The outer test separates "leave it alone" from "clear it": a present but blank text still
    // gets here and unsets the target.
    if (patch.target_game_version)
        settings.target_game_version = trimmed_optional_text(patch.target_game_version);
    if (patch.require_exact_version_match)
        settings.require_exact_version_match = *patch.require_exact_version_match;
    if (patch.mod_cache_limit_mb) settings.mod_cache_limit_mb = *patch.mod_cache_limit_mb;
    if (patch.mod_usage_tracking) settings.mod_usage_tracking = *patch.mod_usage_tracking;
    if (patch.skip) {
        const std::string key = ascii_lowercase(trim_white_space(patch.skip->mod_id));
        const auto version = trimmed_optional_text(patch.skip->version);
        // One version is held per mod, so a later skip replaces the earlier one: " MyMod " with "
        // 1.2.0 " stores "mymod" to "1.2.0". Erasing a mod that was not skipped does nothing.
        if (version)
            settings.skipped_mod_versions.insert_or_assign(key, *version);
        else
            settings.skipped_mod_versions.erase(key);
    }
    if (patch.update_excluded)
        for (const auto& id : patch.update_excluded->mod_ids)
            set_lowercase_member(settings.update_exclusions, id, patch.update_excluded->on);
    if (patch.favourite)
        for (const auto& id : patch.favourite->mod_ids)
            set_lowercase_member(settings.favourite_mods, id, patch.favourite->on);
}

}  // namespace tovrin
