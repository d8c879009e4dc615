/*
 * Completes stored list summaries in two passes. While the store reads each list, a callback plans
 * loading it against one snapshot of the installed mods and fills in `active` and
 * `downloadsNeeded`. Afterwards the followed lists are compared with the cached community listing.
 * The full listing and the single-list reply share the same helpers, so both give the same values
 * for a list.
 */
#include "app/commands/modlists/modlist_summaries.h"

#include <algorithm>

#include "app/state/cloud_clients.h"
#include "app/state/environment_cache.h"
#include "app/state/moddb_client.h"
#include "core/cloud/listing/listing.h"
#include "core/modlists/apply/plan_apply.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/store/list_summaries.h"
#include "core/mods/install/mod_library.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin::app {

namespace {

namespace fs = std::filesystem;
using modlists::LoadMode;

// An id missing from the listing means the source is gone only if the listing has entries at all;
// an empty listing proves nothing about one list.
void compare_with_listing(modlists::SubscriptionView& followed,
                          const cloud::CachedRevisions& listing) {
    const auto entry = listing.by_id.find(followed.registryId);
    if (entry == listing.by_id.end()) {
        followed.sourceGone = !listing.by_id.empty();
        return;
    }
    // The known remote revision never goes down, even if the cached listing is older. With 3
    // known, 5 listed and 4 synced, it becomes 5 and an update is available; with 5 known and 4
    // listed, it stays 5.
    followed.remoteRevision = std::max(followed.remoteRevision, entry->second);
    followed.updateAvailable = followed.remoteRevision > followed.syncedRevision;
}

// Without a version there is no particular release to look for, so the answer is false even if the
// library holds other versions of the mod.
bool in_library(const std::optional<fs::path>& library, const std::string& mod_id,
                const std::optional<std::string>& version) {
    if (!library || !version) return false;
    return mods::find_cached_release_file(*library, mod_id, *version, std::nullopt).has_value();
}

}  // namespace

std::vector<mods::InstalledMod> find_listed_record(const std::vector<mods::InstalledMod>& installed,
                                                   const std::vector<std::string>& lower_ids) {
    std::vector<mods::InstalledMod> listed;
    for (const auto& mod : installed) {
        // `lower_ids` must already be lower case, since only the installed mod's id is normalised
        // here.
        const std::string id = ascii_lowercase(trim_white_space(mod.modId));
        if (mod.isActive || std::find(lower_ids.begin(), lower_ids.end(), id) != lower_ids.end())
            listed.push_back(mod);
    }
    return listed;
}

ReleaseSources count_release_sources(const modlists::ApplyPlan& plan,
                                     const std::optional<fs::path>& library) {
    ReleaseSources sources;
    auto count = [&](const std::string& mod_id, const std::optional<std::string>& version) {
        // The conditional picks one of the two counters itself, not a copy, so the increment lands
        // in `sources`. A plan with two installs, one of them in the library, and one version
        // change that is not gives from_library 1 and to_download 2.
        ++(in_library(library, mod_id, version) ? sources.from_library : sources.to_download);
    };
    for (const auto& install : plan.install) count(install.modId, install.version);
    for (const auto& change : plan.changeVersion) count(change.modId, change.to);
    return sources;
}

namespace {

// What every list is compared with, taken once per listing.
struct Installed {
    std::vector<mods::InstalledMod> mods;
    std::optional<fs::path> library;
};

Installed installed_now(AppState& state) {
    Installed installed{mods_snapshot(state), std::nullopt};
    // If there is no client, the library stays unset and every release counts as a download; the
    // listing itself still goes on.
    if (auto client = moddb_client(state)) installed.library = client.value()->library_folder();
    return installed;
}

// Planning without config files: the packed config texts stay as stored.
void compare_with_installed(const Installed& installed, modlists::ModlistSummary& summary,
                            const modlists::Modlist& list) {
    const auto ids = modlists::distinct_lower_ids(list);
    // A list without mods keeps the `active` value it came with. Otherwise the plan sees only
    // active or listed mods, so a switched-off mod the list doesn't name can't keep it from being
    // active.
    if (!ids.empty()) {
        summary.active = modlists::plan_is_empty(modlists::plan_apply(
            list, find_listed_record(installed.mods, ids), LoadMode::Replace, false));
    }
    // Planned again over all the installed mods, since this count is not limited to the listed
    // record.
    const auto plan = modlists::plan_apply(list, installed.mods, LoadMode::Replace, false);
    summary.downloadsNeeded = count_release_sources(plan, installed.library).to_download;
}

void compare_followed_with_listing(AppState& state,
                                   std::vector<modlists::ModlistSummary>& summaries) {
    // The cached listing's revisions, read only when a followed copy needs them.
    std::optional<cloud::CachedRevisions> listing;
    for (auto& summary : summaries) {
        if (!summary.subscription) continue;
        // Loaded at the first followed list and reused for the rest, so a page with no followed
        // lists never reads the cache.
        if (!listing) listing = cloud::load_cached_revisions(cloud_cache_folder(state));
        compare_with_listing(*summary.subscription, *listing);
    }
}

}  // namespace

std::vector<modlists::ModlistSummary> completed_summaries(AppState& state) {
    const Installed installed = installed_now(state);
    auto summaries = modlists::list_stored_lists(
        manager_folder_path(state),
        [&](modlists::ModlistSummary& summary, const modlists::Modlist& list) {
            compare_with_installed(installed, summary, list);
        });
    compare_followed_with_listing(state, summaries);
    return summaries;
}

Result<modlists::ModlistSummary> completed_summary(AppState& state, const fs::path& manager_folder,
                                                   std::string_view id) {
    const Installed installed = installed_now(state);
    auto summary = modlists::stored_list_summary(
        manager_folder, id, [&](modlists::ModlistSummary& summary, const modlists::Modlist& list) {
            compare_with_installed(installed, summary, list);
        });
    if (!summary) return Err{std::move(summary).error()};
    // Wrapped in a vector of one so that the single reply goes through the same comparison as the
    // full listing.
    std::vector<modlists::ModlistSummary> one{std::move(summary).value()};
    compare_followed_with_listing(state, one);
    return std::move(one.front());
}

}  // namespace tovrin::app
