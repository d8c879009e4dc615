/*
 * Syncs saved lists with the player's slots around one LinkTable. unlink_pass first fills the
 * table with the slots that saved lists rightly claim, then adopt_slot handles each readable slot
 * still absent from it, and the page's views take their localId from the finished table. The
 * candidates are summaries read once before anything is rewritten, so links made during the run
 * show in the table and not in the summaries. A failed slot read ends the run; later problems cost
 * a count or give a warning.
 */
#include "core/cloud/publish/my_slots.h"

#include <algorithm>
#include <map>
#include <set>

#include <fmt/format.h>

#include "core/cloud/follow/online_modlist.h"
#include "core/cloud/listing/listing.h"
#include "core/cloud/publish/player_slots.h"
#include "core/cloud/publish/saved_list_link.h"
#include "core/cloud/store/cloud_keys.h"
#include "core/json/json.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/store/list_files.h"
#include "core/modlists/store/list_summaries.h"
#include "core/modlists/store/stored_list.h"
#include "core/mods/unicode_case.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin::cloud {

namespace fs = std::filesystem;

namespace {

using ModPairs = std::vector<std::pair<std::string, std::string>>;
using LinkTable = std::map<std::string, std::string>;  // registry id → saved list id


// Both sides of the comparison in matching_list are sorted, so two lists with the same mods in a
// different order still count as equal.
ModPairs sorted(ModPairs pairs) {
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Must give the same form as online_pairs, since the two results are compared with ==: lowercase
// id, and empty text for a missing version.
ModPairs local_pairs(const modlists::ModlistSummary& summary) {
    ModPairs pairs;
    for (const auto& mod : summary.mods)
        pairs.emplace_back(ascii_lowercase(mod.modId), mod.version.value_or(""));
    return sorted(std::move(pairs));
}

ModPairs online_pairs(const modlists::Modlist& list) {
    ModPairs pairs;
    for (const auto* mod : modlists::distinct_entries(list)) {
        // Kept in a variable of its own because the trimmed id is a view into it.
        const auto raw_id = mod->modId.value_or("");
        const auto id = trim_white_space(raw_id);
        if (id.empty()) continue;
        pairs.emplace_back(ascii_lowercase(id),
                           std::string(trim_white_space(mod->version.value_or(""))));
    }
    return sorted(std::move(pairs));
}

// The table is keyed by registry id, so finding a saved list means searching its values.
bool is_linked(const LinkTable& links, const std::string& id) {
    return std::any_of(links.begin(), links.end(), [&](const auto& l) { return l.second == id; });
}

// Drops the link of every saved list that points at nothing the player still publishes (or at
// a slot an earlier list claimed); the others claim their slot.
void unlink_pass(const fs::path& folder, const std::vector<modlists::ModlistSummary>& candidates,
                 const std::set<std::string>& slot_ids, LinkTable& links, bool& changed,
                 const Warn& warn) {
    // The order of the candidates decides who keeps a slot: when two saved lists name the same
    // registry id, the first claims it and the second loses its link.
    for (const auto& summary : candidates) {
        if (!summary.published) continue;
        const auto& registry_id = summary.published->registryId;
        // A followed copy can't be published, so a link it carries came from someone else's
        // content and never claims one of the player's slots.
        if (!summary.subscription && slot_ids.contains(registry_id) &&
            !links.contains(registry_id)) {
            // Recording the claim here is what makes the contains test fail for a later list with
            // the same id, and what keeps the slot from being adopted afterwards.
            links[registry_id] = summary.id;
            continue;
        }
        // A list that can't be loaded now is passed over without a warning, and its link stays as
        // it is.
        if (!modlists::load_stored_list(folder, summary.id)) continue;
        auto rewritten = rewrite_saved_list(
            folder, summary.id, [](modlists::Modlist& whole) { whole.published.reset(); });
        if (rewritten)
            changed = true;
        else
            warn(fmt::format("Couldn't unmark {} as published: {}", summary.id,
                             cloud_error_message(rewritten.error())));
    }
}

// Gives the first unlinked list with the same name, ignoring ASCII case, and exactly the same mods
// and versions. The pointer goes into `candidates`, which must stay unchanged while it is used.
const modlists::ModlistSummary* matching_list(
    const std::vector<modlists::ModlistSummary>& candidates, const LinkTable& links,
    const std::string& name, const ModPairs& pairs) {
    for (const auto& summary : candidates) {
        // is_linked catches lists that got their link earlier in this run, as their summaries
        // still show none.
        if (summary.published || summary.subscription || is_linked(links, summary.id)) continue;
        if (!mods::equals_ignoring_ascii_case(summary.name, name)) continue;
        if (local_pairs(summary) == pairs) return &summary;
    }
    return nullptr;
}

// Links the slot to a matching saved list or saves its content as a new one; gives the id.
Result<std::string, std::string> adopt_slot(const fs::path& folder,
                                            const std::vector<modlists::ModlistSummary>& candidates,
                                            const LinkTable& links, const SlotWithContent& slot,
                                            const std::string& registry_id, modlists::Modlist list) {
    // The content may carry link fields of its own. They go first, so a newly saved copy holds
    // just the link set below; publish_saved_modlist would refuse a copy that still had an
    // onlineSubscription.
    list.onlineSubscription.reset();
    list.published.reset();
    // Taken from the published content even when an existing saved list gets the link, so the
    // fingerprint describes what is online and not the local file.
    const auto fingerprint = modlists::modlist_fingerprint(list);
    const auto trimmed = list.name ? trim_white_space(*list.name) : std::string_view{};
    // A missing or blank name becomes "Published modlist", and that name is used both for matching
    // and for saving.
    const std::string name(trimmed.empty() ? "Published modlist" : trimmed);
    const auto link = new_published_link(registry_id, slot.info.revision, fingerprint);
    if (const auto* match = matching_list(candidates, links, name, online_pairs(list))) {
        auto rewritten = rewrite_saved_list(
            folder, match->id, [&](modlists::Modlist& whole) { whole.published = link; });
        if (!rewritten) return Err{cloud_error_message(rewritten.error())};
        return match->id;
    }
    list.published = link;
    return save_cloud_modlist(folder, name, list, std::nullopt);
}

// New followers per registry id; all dropped when a request fails or a body doesn't parse.
std::vector<std::pair<std::string, std::uint32_t>> notice_counts(
    const CloudStore& store, const std::vector<SlotWithContent>& slots) {
    std::vector<std::pair<std::string, std::uint32_t>> counts;
    for (const auto& slot : slots) {
        if (!slot.info.registryId) continue;
        auto reply = authed_request(store, "GET", {"modlistSubscriptionNotices", *slot.info.registryId});
        // A request that fails outright gives up all counts, including those already gathered,
        // while a bad status below leaves out just this registry id.
        if (!reply) return {};
        if (reply->status < 200 || reply->status >= 300) continue;
        auto value = parse_reply_json(reply->body);
        if (!value) return {};
        if (!value->is_object()) continue;
        // Each non-null child is one notice, so {"a": true, "b": true} counts as 2. Ids with no
        // notice are left out of the result.
        const auto n = static_cast<std::uint32_t>(std::count_if(
            value->begin(), value->end(), [](const json::Json& v) { return !v.is_null(); }));
        if (n > 0) counts.emplace_back(*slot.info.registryId, n);
    }
    std::sort(counts.begin(), counts.end());
    return counts;
}

}  // namespace

Result<CloudSlots, CloudError> my_cloud_slots(const fs::path& folder, const PlayerIdentity& player,
                                              const CloudStore& store, const Warn& warn) {
    // This also claims the slots, so a player whose slots belong to another installation gets the
    // error here, before any saved list is touched.
    auto slots = read_player_slots(store, player);
    if (!slots) return Err{std::move(slots).error()};
    std::vector<modlists::ModlistSummary> candidates;
    // Summaries with an error and lists of another kind are left out, so they are neither unlinked
    // nor matched to a slot.
    for (auto& summary : modlists::list_stored_lists(folder))
        if (summary.kind == modlists::ModlistKind::Modlist && !summary.error)
            candidates.push_back(std::move(summary));
    std::set<std::string> slot_ids;
    for (const auto& slot : *slots)
        if (slot.info.registryId) slot_ids.insert(*slot.info.registryId);

    CloudSlots reply;
    LinkTable links;
    // Has to run before the adoption loop: with an empty table, every slot already linked to a
    // saved list would be adopted a second time.
    unlink_pass(folder, candidates, slot_ids, links, reply.localChanges, warn);
    for (const auto& slot : *slots) {
        if (!slot.info.registryId || links.contains(*slot.info.registryId)) continue;
        const auto& registry_id = *slot.info.registryId;
        auto list = modlists::parse_modlist_text(json::write_compact(slot.content));
        if (!list) {
            warn(fmt::format(
                "Published modlist {} couldn't be read; it isn't shown under saved modlists.",
                registry_id));
            continue;
        }
        auto adopted = adopt_slot(folder, candidates, links, slot, registry_id, std::move(*list));
        if (!adopted) {
            warn(fmt::format("Couldn't save published modlist {} as a saved modlist: {}",
                             registry_id, adopted.error()));
            continue;
        }
        // Entered at once so that the next slot sees it. With two slots of equal name and mods and
        // one matching saved list, the first slot takes that list and the second is saved as a new
        // one.
        links[registry_id] = *adopted;
        reply.localChanges = true;
    }

    // When this read fails, the page still loads and shows 0 subscribers.
    const auto followers = read_subscriptions(store).value_or(SubscriptionCounts{});
    reply.newSubscribers = notice_counts(store, *slots);
    reply.playerName = player.name;
    for (const auto name : slot_names) {
        const auto found = std::find_if(slots->begin(), slots->end(),
                                        [&](const SlotWithContent& s) { return s.info.slot == name; });
        if (found == slots->end()) {
            // An empty entry keeps the positions fixed: with only slot1 and slot3 in use, the
            // second entry is null and the third is slot3.
            reply.slots.emplace_back();
            continue;
        }
        CloudSlotView view{found->info, 0, std::nullopt};
        if (const auto& id = found->info.registryId) {
            if (const auto n = followers.counts.find(*id); n != followers.counts.end())
                view.subscribers = n->second;
            // localId stays unset for a slot whose content couldn't be read or saved above.
            if (const auto l = links.find(*id); l != links.end()) view.localId = l->second;
        }
        reply.slots.push_back(std::move(view));
    }
    return reply;
}

std::optional<CloudError> acknowledge_subscriber_notices(const CloudStore& store,
                                                         const std::vector<std::string>& ids) {
    // Maps full paths from the root to null, which the database takes as deletion, so one PATCH at
    // the root clears them all. A repeated id lands on the same path.
    json::Json patch = json::Json::object();
    for (const auto& id : ids)
        if (is_one_cloud_key(id)) patch["/modlistSubscriptionNotices/" + id] = nullptr;
    if (patch.empty()) return std::nullopt;
    auto reply = authed_request(store, "PATCH", {}, std::nullopt, json::write_compact(patch));
    if (!reply) return std::move(reply).error();
    return check_status(*reply, "Clearing subscriber notices");
}

}  // namespace tovrin::cloud
