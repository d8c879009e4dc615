#include "app/commands/modlists/modlist_summaries.h"

#include <algorithm>

#include "app/state/cloud_clients.h"
#include "app/state/environment_cache.h"
#include "core/cloud/listing/listing.h"
#include "app/state/moddb_client.h"
#include "core/modlists/apply/plan_apply.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/store/list_summaries.h"
#include "core/modlists/store/stored_list.h"
#include "core/mods/install/mod_library.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin::app {

namespace {

namespace fs = std::filesystem;
using modlists::LoadMode;

void compare_with_listing(modlists::SubscriptionView& followed,
                          const cloud::CachedRevisions& listing) {
    const auto entry = listing.by_id.find(followed.registryId);
    if (entry == listing.by_id.end()) {
        followed.sourceGone = !listing.by_id.empty();
        return;
    }
    followed.remoteRevision = std::max(followed.remoteRevision, entry->second);
    followed.updateAvailable = followed.remoteRevision > followed.syncedRevision;
}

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
        ++(in_library(library, mod_id, version) ? sources.from_library : sources.to_download);
    };
    for (const auto& install : plan.install) count(install.modId, install.version);
    for (const auto& change : plan.changeVersion) count(change.modId, change.to);
    return sources;
}

std::vector<modlists::ModlistSummary> modlist_summaries(
    AppState& state, std::vector<modlists::ModlistSummary> summaries) {
    const auto installed = mods_snapshot(state);
    std::optional<fs::path> library;
    if (auto client = moddb_client(state)) library = client.value()->library_folder();
    const fs::path manager = manager_folder_path(state);
    // The cached listing's revisions, read only when a followed copy needs them.
    std::optional<cloud::CachedRevisions> listing;

    for (auto& summary : summaries) {
        if (summary.subscription) {
            if (!listing) listing = cloud::load_cached_revisions(cloud_cache_folder(state));
            compare_with_listing(*summary.subscription, *listing);
        }
        if (summary.error) continue;
        // Planning without config files: the packed config texts stay as stored.
        const auto loaded =
            modlists::load_stored_list(manager, summary.id, modlists::PackedContents::keep);
        if (!loaded) continue;
        const auto ids = modlists::distinct_lower_ids(loaded->list);
        if (!ids.empty()) {
            summary.active = modlists::plan_is_empty(modlists::plan_apply(
                loaded->list, find_listed_record(installed, ids), LoadMode::Replace, false));
        }
        const auto plan = modlists::plan_apply(loaded->list, installed, LoadMode::Replace, false);
        summary.downloadsNeeded = count_release_sources(plan, library).to_download;
    }
    return summaries;
}

Result<modlists::ModlistSummary> completed_summary(AppState& state, const fs::path& manager_folder,
                                                   std::string_view id) {
    auto summary = modlists::stored_list_summary(manager_folder, id);
    if (!summary) return Err{std::move(summary).error()};
    return std::move(modlist_summaries(state, {std::move(summary).value()}).front());
}

}  // namespace tovrin::app
