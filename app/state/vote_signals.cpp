/*
 * Combines the community listing and the reports tree into one set of vote signals and keeps the
 * last result in a process-wide slot. A call takes the slot's mutex, returns the held result while
 * it is fresh for the same folder, and otherwise runs a load that replaces it. The load reads
 * listing and reports separately, each falling back to its cached copy, so one failing does not
 * discard the other. The slot and the clock share the mutex, and the helpers expect it to be held
 * already.
 */
#include "app/state/vote_signals.h"

#include <mutex>
#include <optional>

#include <fmt/format.h>

#include "app/state/cloud_clients.h"
#include "core/cloud/listing/listing.h"
#include "core/cloud/signals/report_signals.h"
#include "core/cloud/store/paged_read.h"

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
// Empty until the first load, which therefore runs whatever `force` says.
std::optional<CommunitySlot> slot;
SignalsClock clock_now = [] { return std::chrono::steady_clock::now(); };

bool still_fresh(const CommunitySlot& held, const std::filesystem::path& folder) {
    if (held.folder.string() != folder.string()) return false;
    // The limit itself is already stale: with an error held, 4:59 is reused and 5:00 loads again.
    return clock_now() - held.loaded_at < (held.error ? 5min : 30min);
}

struct ReportsRead {
    cloud::ReportSignals signals;
    std::optional<std::string> error;
};

// The reports tree is read in pages of this many mods, each reply at most this large: one mod
// flooded with reports is left out rather than every mod's signals.
constexpr std::size_t votes_page_mods = 200;
constexpr std::size_t votes_page_bytes = std::size_t{8} << 20;

// The reports tree as signals: fresh ones (written to the file) when it could be read, page by
// page, to its end (none when it is absent); the file's (or none) with the error otherwise.
ReportsRead read_reports(const cloud::CloudStore& store, const std::filesystem::path& file) {
    cloud::PageLimits limits{votes_page_mods, votes_page_bytes, std::size_t{32} << 20, "Reading reports", {}};
    limits.check_status = [](const cloud::CloudReply& reply) -> std::optional<cloud::CloudError> {
        if (reply.status >= 200 && reply.status < 300) return std::nullopt;
        return cloud::CloudError::unexpected(fmt::format("Reading reports: HTTP {}", reply.status));
    };
    cloud::ReportTally tally;
    auto read = cloud::read_in_pages(
        store, "compatVotes", limits,
        [&](std::string body) -> Result<std::vector<std::string>, cloud::CloudError> {
            // `tally` gathers across pages, while `page` lives for one call, so the keys are
            // copied into strings of their own before it goes. A page that does not parse returns
            // its error instead of keys.
            auto page = cloud::parse_reply_document(body);
            if (!page) return Err{std::move(page).error()};
            std::vector<std::string> keys;
            for (const auto member : page->root().members()) keys.emplace_back(member.key());
            tally.add(page->root());
            return keys;
        });
    // A failure on a later page also lands here: the partial tally is dropped and the file is left
    // as it was, so half-counted reports do not replace complete ones.
    if (!read) {
        return {cloud::read_vote_signals(file).value_or(cloud::ReportSignals{}),
                cloud::cloud_error_text(read.error())};
    }
    ReportsRead fresh{tally.signals(std::nullopt), std::nullopt};
    cloud::write_vote_signals(file, fresh.signals);
    return fresh;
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
            // The reports are still read after this, so fresh signals can be joined with a cached
            // listing.
            listing = cloud::load_cached_listing(store->cache_folder);
        }
        auto reports = read_reports(*store, file);
        signals = std::move(reports.signals);
        // The listing's error wins when both reads fail; the reports' error is then dropped.
        if (!loaded.error) loaded.error = std::move(reports.error);
    }
    loaded.data = std::make_shared<const cloud::VoteSignals>(cloud::build_vote_signals(listing, signals));
    // Stamped after the requests, so the time a slow load took does not count against its age.
    loaded.loaded_at = clock_now();
    return loaded;
}

}  // namespace

cloud::VoteSignalsLoad load_vote_signals(AppState& state, bool force) {
    const auto folder = cloud_cache_folder(state);
    std::lock_guard lock(slot_mutex);
    if (!force && slot && still_fresh(*slot, folder)) return {slot->data, slot->error};
    // Assigned only once the load has returned; an exception thrown inside it leaves the previous
    // slot in place.
    slot = load(state, folder);
    return {slot->data, slot->error};
}

void set_vote_signals_clock(SignalsClock clock) {
    std::lock_guard lock(slot_mutex);
    clock_now = std::move(clock);
}

}  // namespace tovrin::app
