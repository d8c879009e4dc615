/*
 * Chooses a version to offer for each mod and turns the builder's mods into list entries. Offers
 * are made from records already looked up, and the entries search those offers when a mod came
 * without a version. Offers are matched by the id as typed, ignoring ASCII case, while record
 * lookup and duplicate detection use the trimmed, lower-cased id.
 */
#include "app/commands/modlists/builder_entries.h"

#include <algorithm>
#include <set>

#include "core/moddb/compatibility.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin::app {

namespace {

BuilderVersion offer_for(const std::string& mod_id, const moddb::RecordMap& records,
                         const DetectedEnvironment& environment, std::string_view base_address) {
    // Starts as the answer for an unknown mod, so each early return gives the id as asked, no
    // version and compatible false.
    BuilderVersion offer{mod_id, std::nullopt, false};
    const std::string id(trim_white_space(mod_id));
    const auto record = records.find(ascii_lowercase(id));
    if (record == records.end()) return offer;
    const auto info = moddb::release_for_target_game(record->second.data, record->second.fetchedMs,
                                                     id, environment, base_address);
    if (!info || info->releases.empty()) return offer;
    // The index is checked against the list before use. With releases 2.0, 1.9 and 1.8, index 1
    // offers 1.9 as compatible; without an index 2.0 is offered and compatible stays false.
    if (info->latestCompatibleIndex && *info->latestCompatibleIndex < info->releases.size()) {
        offer.version = info->releases[*info->latestCompatibleIndex].version;
        offer.compatible = true;
    } else {
        offer.version = info->releases.front().version;
    }
    return offer;
}

std::optional<std::string> offered_version(const std::string& mod_id,
                                           const std::vector<BuilderVersion>& offers) {
    const auto offer = std::find_if(offers.begin(), offers.end(), [&](const BuilderVersion& o) {
        return equals_ignoring_ascii_case(o.modId, mod_id);
    });
    return offer == offers.end() ? std::nullopt : offer->version;
}

}  // namespace

std::vector<BuilderVersion> builder_version_entries(const std::vector<std::string>& mod_ids,
                                                    const moddb::RecordMap& records,
                                                    const DetectedEnvironment& environment,
                                                    std::string_view base_address) {
    std::vector<BuilderVersion> offers;
    offers.reserve(mod_ids.size());
    for (const auto& id : mod_ids)
        offers.push_back(offer_for(id, records, environment, base_address));
    return offers;
}

std::vector<modlists::ModlistMod> built_modlist_entries(const std::vector<BuiltModlistMod>& mods,
                                                        const std::vector<BuilderVersion>& offers) {
    std::vector<modlists::ModlistMod> entries;
    std::set<std::string> seen;
    for (const auto& mod : mods) {
        const std::string id(trim_white_space(mod.modId));
        // insert reports false for a key it already holds, so "Carry" followed by " carry " gives
        // one entry, spelled "Carry".
        if (id.empty() || !seen.insert(ascii_lowercase(id)).second) continue;
        modlists::ModlistMod entry;
        entry.modId = id;
        // A blank version counts as none, the same test by which save_built_modlist picks the mods
        // to look up.
        if (mod.version && !is_blank(*mod.version))
            entry.version = std::string(trim_white_space(*mod.version));
        else
            entry.version = offered_version(mod.modId, offers);
        entry.isActive = true;
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace tovrin::app
