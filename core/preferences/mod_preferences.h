// PreferencesPatch: the patch by which the page changes the player's update and Mod DB
// preferences (offline mode, the target game version, exact matching, the mod library's size
// limit, skipped versions, mods left out of bulk updates, favourites, usage tracking). Every
// member is optional; an absent or null member leaves its setting unchanged. No value is checked
// beyond its JSON type. Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/describe/describe.h"
#include "core/settings/settings.h"

namespace tovrin {

struct SkipChange {
    std::string mod_id;
    std::optional<std::string> version;  // null or blank: un-skip
};

struct FlagChange {
    std::vector<std::string> mod_ids;
    bool on = false;
};

struct PreferencesPatch {
    std::optional<bool> offline_mode;
    std::optional<std::string> target_game_version;
    std::optional<bool> require_exact_version_match;
    std::optional<std::uint32_t> mod_cache_limit_mb;
    std::optional<SkipChange> skip;
    std::optional<FlagChange> update_excluded;
    std::optional<FlagChange> favourite;
    std::optional<bool> mod_usage_tracking;
};

// Writes the present members into `settings`: the plain values first (the target trimmed, a
// blank one unset), then the skip (key: the id trimmed and ASCII-lower-cased), then the two lists
// through set_lowercase_member, id by id.
void apply_preferences_patch(const PreferencesPatch& patch, Settings& settings);

template <>
inline constexpr auto describe<SkipChange> = desc::record(
    "SkipChange", desc::doc("Skip or un-skip one mod's offered version."),
    desc::field("modId", &SkipChange::mod_id),
    desc::field("version", &SkipChange::version, desc::doc("null or blank un-skips the mod.")));

template <>
inline constexpr auto describe<FlagChange> = desc::record(
    "FlagChange", desc::doc("Put mods into a list of the settings, or take them out."),
    desc::field("modIds", &FlagChange::mod_ids), desc::field("on", &FlagChange::on));

template <>
inline constexpr auto describe<PreferencesPatch> = desc::record(
    "PreferencesPatch", desc::doc("Update and Mod DB preferences; null leaves a setting unchanged."),
    desc::field("offlineMode", &PreferencesPatch::offline_mode),
    desc::field("targetGameVersion", &PreferencesPatch::target_game_version,
                desc::doc("Empty = the installed game's version, \"latest\" = any.")),
    desc::field("requireExactVersionMatch", &PreferencesPatch::require_exact_version_match),
    desc::field("modCacheLimitMb", &PreferencesPatch::mod_cache_limit_mb),
    desc::field("skip", &PreferencesPatch::skip),
    desc::field("updateExcluded", &PreferencesPatch::update_excluded),
    desc::field("favourite", &PreferencesPatch::favourite),
    desc::field("modUsageTracking", &PreferencesPatch::mod_usage_tracking));

}  // namespace tovrin
