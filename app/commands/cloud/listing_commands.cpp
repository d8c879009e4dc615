/*
 * Joins the community listing with what is known about this player, and edits the hide lists that
 * filter it. A listing call reads the entries, the subscription counts, the player's own slots and
 * the stored lists that follow an online one, and matches them by registry id. Failing to open the
 * store ends the call with an error; after that a failed read only thins the result, and the rows
 * are still returned. Hiding goes through the settings alone, so its effect shows at the next
 * listing call, not in rows already handed out.
 */
#include "app/commands/cloud/listing_commands.h"

#include <algorithm>
#include <set>
#include <utility>

#include "app/bridge/command_declaration.h"
#include "app/state/cloud_clients.h"
#include "app/state/commit_settings.h"
#include "app/state/environment_cache.h"
#include "core/cloud/listing/listing.h"
#include "core/cloud/publish/player_slots.h"
#include "core/modlists/store/list_summaries.h"
#include "core/mods/unicode_case.h"
#include "core/settings/settings_edit.h"
#include "core/text/white_space.h"

namespace tovrin::app {

namespace {

// The registry ids of the player's occupied slots; none when the player or the slots can't be
// read.
std::set<std::string> my_registry_ids(AppState& state, const cloud::CloudStore& store) {
    // An empty set isn't an error for the caller: no row is then marked as the player's own, and
    // the player's own lists pass through the hide filter like anyone else's.
    std::set<std::string> mine;
    auto player = read_player_identity(state);
    if (!player) return mine;
    auto slots = cloud::read_slot_infos(store, *player);
    if (!slots) return mine;
    for (const auto& slot : *slots)
        if (slot.registryId) mine.insert(*slot.registryId);
    return mine;
}

// (registry id, saved list id) of every stored list that follows an online list, in list order.
std::vector<std::pair<std::string, std::string>> local_copies(AppState& state) {
    // Pairs rather than a map, because two stored lists can follow the same online list;
    // online_modlists takes the first match in this order.
    std::vector<std::pair<std::string, std::string>> copies;
    for (const auto& summary : modlists::list_stored_lists(manager_folder(state)))
        if (summary.subscription) copies.emplace_back(summary.subscription->registryId, summary.id);
    return copies;
}

bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// An uploader id, when present, settles the author check alone. With "modder" among the hidden
// names, an entry by "Modder" without an id is hidden, while one by "Modder" with the id "u7"
// stays visible unless "u7" is among the hidden ids. An entry with neither id nor name can be
// hidden by its registry id only.
bool hidden(const cloud::RegistryEntry& entry, const Settings& settings) {
    if (contains(settings.hidden_online_modlists, entry.registryId)) return true;
    if (entry.uploaderId) return contains(settings.hidden_online_author_ids, *entry.uploaderId);
    if (!entry.uploader) return false;
    return std::any_of(settings.hidden_online_authors.begin(), settings.hidden_online_authors.end(),
                       [&](const std::string& author) {
                           return mods::equals_ignoring_ascii_case(author, *entry.uploader);
                       });
}

}  // namespace

Result<OnlineListing, AppError> online_modlists(AppState& state) {
    // A copy taken once, so the filter and the two totals at the end agree even when a hide is
    // saved while the cloud is being read.
    const auto settings = current_environment(state).settings;
    auto store = open_cloud_store(state);
    if (!store) return Err{AppError(cloud::cloud_error_text(store.error()))};
    OnlineListing listing;
    std::vector<cloud::RegistryEntry> entries;
    // A failed read still gives a successful Result: the rows come from the cache and error
    // carries the reason, so callers must look at error as well as at the Result.
    if (auto read = cloud::read_listing(*store)) {
        entries = std::move(read).value();
    } else {
        entries = cloud::load_cached_listing(store->cache_folder);
        listing.error = cloud::cloud_error_text(read.error());
    }
    // Without the counts every row shows 0 subscribers and subscribed false; unlike a failed
    // listing read, this leaves error unset.
    auto counts = cloud::read_subscriptions(*store).value_or(cloud::SubscriptionCounts{});
    const auto mine = my_registry_ids(state, *store);
    const auto copies = local_copies(state);
    listing.entries.reserve(entries.size());
    for (auto& entry : entries) {
        const bool is_mine = mine.contains(entry.registryId);
        // The player's own lists skip the filter, even when their id or author is hidden.
        if (!is_mine && hidden(entry, settings)) continue;
        OnlineEntry row;
        if (const auto n = counts.counts.find(entry.registryId); n != counts.counts.end())
            row.subscribers = n->second;
        row.subscribed = counts.subscribed.contains(entry.registryId);
        row.mine = is_mine;
        for (const auto& [registry_id, id] : copies) {
            if (registry_id != entry.registryId) continue;
            row.localId = id;
            break;
        }
        // The move comes last, since the lookups above still need entry.registryId; entry must not
        // be read after it.
        row.entry = std::move(entry);
        listing.entries.push_back(std::move(row));
    }
    // These totals count what the settings hold, not the rows skipped above, so a hidden id that
    // is absent from the listing still counts. Two list ids, one name and three author ids give 2
    // and 4.
    listing.hiddenModlists = static_cast<std::uint32_t>(settings.hidden_online_modlists.size());
    listing.hiddenAuthors = static_cast<std::uint32_t>(settings.hidden_online_authors.size() +
                                                       settings.hidden_online_author_ids.size());
    return listing;
}

Result<Ok, AppError> hide_online(AppState& state, HideRequest request) {
    auto saved = commit_settings(state, [&](Settings& settings) {
        // Clearing comes before the additions, so a request with clear and a registryId leaves
        // that one list hidden and nothing else. The other order would wipe the new id too.
        if (request.clear) {
            settings.hidden_online_modlists.clear();
            settings.hidden_online_authors.clear();
            settings.hidden_online_author_ids.clear();
        }
        if (request.registryId && !is_blank(*request.registryId)) {
            const std::string id(trim_white_space(*request.registryId));
            // Keeps an id from being stored twice, which would also raise the totals
            // online_modlists reports.
            if (!contains(settings.hidden_online_modlists, id))
                settings.hidden_online_modlists.push_back(id);
        }
        if (request.authorId && !is_blank(*request.authorId)) {
            const std::string id(trim_white_space(*request.authorId));
            if (!contains(settings.hidden_online_author_ids, id))
                settings.hidden_online_author_ids.push_back(id);
        }
        if (request.author && !is_blank(*request.author))
            set_lowercase_member(settings.hidden_online_authors,
                                 trim_white_space(*request.author), true);
    });
    if (!saved) return Err{saved.error()};
    return Ok{};
}

Command online_modlists_command() {
    return command("online_modlists", "", Runs::task, log::Level::Debug, state_param,
                   &online_modlists);
}

Command hide_online_command() {
    return command("hide_online", "", Runs::task, log::Level::Info, state_param,
                   arg<HideRequest>("request"), &hide_online);
}

}  // namespace tovrin::app
