/*
 * Sorts the installed mods by what their Mod DB records say and counts the updates on offer. Ids
 * are first gathered without duplicates and their records fetched in one go, from the cache or
 * through the lookups; then each installed mod is matched to its record. A mod with a usable id
 * ends in exactly one of the three lists, and one without is left out of all of them.
 */
#include "core/moddb/installed_status.h"

#include <set>

#include "core/moddb/compatibility.h"
#include "core/moddb/lookup.h"
#include "core/mods/status.h"
#include "core/settings/settings_edit.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin::moddb {

namespace {

// The trimmed id of a mod the Mod DB may know; none for blank ids and the game's own mods.
std::optional<std::string> lookup_id(const mods::InstalledMod& mod) {
    std::string id(trim_white_space(mod.modId));
    if (id.empty() || mods::is_builtin_game_mod_id(id)) return std::nullopt;
    return id;
}

// Keeps the first spelling of each id and drops later ones that differ only in ASCII case. Two
// copies of a mod thus share one lookup, yet the loop over the installed mods still reports each
// under its own key.
std::vector<std::string> ids_to_look_up(const std::vector<mods::InstalledMod>& installed) {
    std::vector<std::string> ids;
    std::set<std::string> seen;
    for (const auto& mod : installed)
        if (auto id = lookup_id(mod); id && seen.insert(ascii_lowercase(*id)).second)
            ids.push_back(std::move(*id));
    return ids;
}

bool is_excluded(const Settings& settings, std::string_view id) {
    for (const auto& entry : settings.update_exclusions)
        if (equals_ignoring_ascii_case(entry, id)) return true;
    return false;
}

}  // namespace

ModDbStatus installed_mods_status(const ModDbClient& client,
                                  const DetectedEnvironment& environment,
                                  const std::vector<mods::InstalledMod>& installed,
                                  LookupMode mode) {
    const auto ids = ids_to_look_up(installed);
    ModDbStatus status;
    RecordMap records;
    if (mode == LookupMode::CacheOnly) {
        records = load_cached_mod_records(client.cache_folder(), ids);
    } else {
        auto looked_up = lookup_mods(client, ids, mode == LookupMode::Force);
        records = std::move(looked_up.records);
        status.error = std::move(looked_up.error);
    }
    const Settings& settings = environment.settings;
    // Comes from the same inputs that release_for_target_game uses, so the reported target is the
    // one the records are read for.
    status.targetGameVersion = effective_target_version(settings, environment.game_version);
    status.offline = client.offline();

    for (const auto& mod : installed) {
        const auto id = lookup_id(mod);
        if (!id) continue;
        // Records and skipped versions are both searched by this lower-case id, while the release
        // is read with the id as the mod spells it.
        const std::string key = ascii_lowercase(*id);
        const auto record = records.find(key);
        // No record at all means nothing is known yet. A record holding null is different: it
        // gives no info below and means the Mod DB does not know the mod.
        if (record == records.end()) {
            status.unchecked.push_back(mod.key);
            continue;
        }
        auto info = release_for_target_game(record->second.data, record->second.fetchedMs, *id,
                                            environment, client.base_address());
        if (!info) {
            status.notOnModDb.push_back(mod.key);
            continue;
        }
        std::optional<std::string> skipped;
        if (const auto found = settings.skipped_mod_versions.find(key);
            found != settings.skipped_mod_versions.end())
            skipped = found->second;
        auto summary = summarize_installed(*info, mod.version, status.targetGameVersion,
                                           settings.require_exact_version_match, skipped,
                                           is_excluded(settings, *id));
        // Counts installed copies and not distinct ids, so two copies with an update add two.
        if (summary.update) ++status.updatesAvailable;
        status.entries.push_back(ModDbEntry{mod.key, std::move(summary)});
    }
    return status;
}

}  // namespace tovrin::moddb
