#include "app/state/vote_signals.h"

#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "app/state/cloud_clients.h"
#include "core/cloud/listing/listing.h"
#include "core/cloud/signals/report_signals.h"

namespace tovrin::app {

namespace {

using namespace std::chrono_literals;

struct CommunitySlot {
    std::filesystem::path folder;
    std::optional<std::string> error;
    std::chrono::steady_clock::time_point loaded_at;
    std::shared_ptr<const cloud::VoteSignals> data;
};

std::mutex slot_mutex;
std::optional<CommunitySlot> slot;
SignalsClock clock_now = [] { return std::chrono::steady_clock::now(); };

bool still_fresh(const CommunitySlot& held, const std::filesystem::path& folder) {
    if (held.folder.string() != folder.string()) return false;
    return clock_now() - held.loaded_at < (held.error ? 5min : 30min);
}

struct ReportsRead {
    cloud::ReportSignals signals;
    std::optional<std::string> error;
};

// The reports tree as signals: fresh ones (written to the file) on 200 or 404, the file's on
// 304, and the file's (or none) with the error otherwise.
ReportsRead read_reports(const cloud::CloudStore& store, const std::filesystem::path& file) {
    auto cached = cloud::read_vote_signals(file);
    ReportsRead read{cached.value_or(cloud::ReportSignals{}), std::nullopt};
    auto reply = cloud::conditional_get(store, {"compatVotes"},
                                        cached ? cached->etag : std::nullopt);
    if (!reply) {
        read.error = cloud::cloud_error_text(reply.error());
        return read;
    }
    if (reply->status == 304 && cached) return read;
    if (reply->status == 200 || reply->status == 404) {
        json::Json tree;
        if (reply->status == 200) {
            auto parsed = json::parse_json(reply->body);
            if (!parsed) {
                read.error = cloud::cloud_error_text(cloud::CloudError::unexpected(parsed.error().text()));
                return read;
            }
            tree = std::move(parsed).value();
        }
        read.signals = cloud::signals_from_reports(tree, reply->etag);
        cloud::write_vote_signals(file, read.signals);
        return read;
    }
    read.error = cloud::cloud_error_text(
        cloud::CloudError::unexpected(fmt::format("Reading reports: HTTP {}", reply->status)));
    return read;
}

CommunitySlot load(AppState& state, const std::filesystem::path& folder) {
    CommunitySlot loaded{folder, std::nullopt, {}, nullptr};
    const auto file = folder / cloud::vote_signals_file_name;
    std::vector<cloud::RegistryEntry> listing;
    cloud::ReportSignals signals;
    if (auto store = open_cloud_store(state); !store) {
        loaded.error = cloud::cloud_error_text(store.error());
        listing = cloud::load_cached_listing(folder);
        signals = cloud::read_vote_signals(file).value_or(cloud::ReportSignals{});
    } else {
        if (auto read = cloud::read_listing(*store)) {
            listing = std::move(read).value();
        } else {
            loaded.error = cloud::cloud_error_text(read.error());
            listing = cloud::load_cached_listing(store->cache_folder);
        }
        auto reports = read_reports(*store, file);
        signals = std::move(reports.signals);
        if (!loaded.error) loaded.error = std::move(reports.error);
    }
    loaded.data = std::make_shared<const cloud::VoteSignals>(cloud::build_vote_signals(listing, signals));
    loaded.loaded_at = clock_now();
    return loaded;
}

}  // namespace

cloud::VoteSignalsLoad load_vote_signals(AppState& state, bool force) {
    const auto folder = cloud_cache_folder(state);
    std::lock_guard lock(slot_mutex);
    if (!force && slot && still_fresh(*slot, folder)) return {slot->data, slot->error};
    slot = load(state, folder);
    return {slot->data, slot->error};
}

void set_vote_signals_clock(SignalsClock clock) {
    std::lock_guard lock(slot_mutex);
    clock_now = std::move(clock);
}

}  // namespace tovrin::app
