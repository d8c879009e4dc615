#include "core/cloud/listing/listing.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <unordered_map>

#include <fmt/format.h>
#include <tbb/parallel_for.h>

#include "core/cloud/listing/uploader_cap.h"
#include "core/cloud/records/content_limits.h"
#include "core/cloud/records/record_time.h"
#include "core/cloud/records/registry_entry_text.h"
#include "core/json/document_file.h"
#include "core/cloud/store/paged_read.h"
#include "core/json/document.h"
#include "core/json/json.h"
#include "core/json/member_runs.h"
#include "core/modlists/format/online_records.h"
#include "core/text/white_space.h"

namespace tovrin::cloud {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view listing_context = "Reading online modlists";

std::optional<RegistryEntry> entry_of(std::string_view id, json::Value record, bool complete) {
    // A list past the publishing bounds is damaged: it is left out like a malformed record.
    if (const auto content = record.find("content"); content && !within_online_limits(*content))
        return std::nullopt;
    return modlists::modlist_from_online_record(id, record, complete);
}

// One record of a reply as read: its id, and its entry unless it is malformed or too large.
using ReadRecord = std::pair<std::string, std::optional<RegistryEntry>>;

struct ReadRecords {
    bool in_object = false;  // the records were an object's members (an array's are no listing)
    std::vector<ReadRecord> records;
};

// The records of one reply text in its order, read from its document (a repeated id keeps its
// first place with its last record); the document goes when they are read.
Result<ReadRecords, json::JsonError> read_records(std::string_view text, bool complete) {
    auto document = json::Document::parse(text, json::DuplicateKeys::KeepLast);
    if (!document) return Err{document.error()};
    const json::Value root = document->root();
    ReadRecords read;
    read.in_object = root.is_object();
    if (!read.in_object) return read;
    read.records.reserve(root.size());
    for (const auto member : root.members())
        read.records.emplace_back(std::string(member.key()),
                                  entry_of(member.key(), member.value(), complete));
    return read;
}

// A long reply read as runs of whole records side by side, each on a thread of its own; none when
// the reply can't be cut or a run doesn't read, for the whole read to decide (and name the error).
std::optional<std::vector<ReadRecords>> read_records_in_runs(std::string_view body, bool complete) {
    constexpr std::size_t run_bytes = std::size_t{1} << 20;
    const auto runs = json::object_member_runs(body, run_bytes);
    if (!runs || runs->size() < 2) return std::nullopt;
    std::vector<std::optional<ReadRecords>> read(runs->size());
    tbb::parallel_for(std::size_t{0}, runs->size(), [&](std::size_t i) {
        const std::string_view run = (*runs)[i];
        std::string text;
        text.reserve(run.size() + 2);
        text.append("{").append(run).append("}");
        auto records = read_records(text, complete);
        text = {};  // the run's text goes before its records are kept
        if (records) read[i] = std::move(records).value();
    });
    std::vector<ReadRecords> parts;
    parts.reserve(read.size());
    for (auto& part : read) {
        if (!part) return std::nullopt;
        parts.push_back(std::move(*part));
    }
    return parts;
}

// The entries in the reply's order. A repeated id keeps its first place and takes its last
// record, as a whole parse would.
std::vector<RegistryEntry> entries_in_order(std::vector<ReadRecords>& parts) {
    std::size_t count = 0;
    for (const auto& part : parts) count += part.records.size();
    std::vector<std::optional<RegistryEntry>> read;
    std::unordered_map<std::string, std::size_t> place;
    read.reserve(count);
    place.reserve(count);
    for (auto& part : parts) {
        for (auto& [id, entry] : part.records) {
            const auto [it, added] = place.try_emplace(std::move(id), read.size());
            if (added)
                read.push_back(std::move(entry));
            else
                read[it->second] = std::move(entry);
        }
        part.records = {};  // what was moved out leaves its room behind
    }
    std::vector<RegistryEntry> entries;
    entries.reserve(read.size());
    for (auto& entry : read)
        if (entry) entries.push_back(std::move(*entry));
    return entries;
}

// The records of one reply body, in runs side by side when it is long.
Result<std::vector<ReadRecords>, CloudError> records_of_reply(std::string_view body, bool complete) {
    std::vector<ReadRecords> parts;
    if (is_blank(body)) return parts;
    if (auto runs = read_records_in_runs(body, complete)) return std::move(*runs);
    auto whole = read_records(body, complete);
    if (!whole) return Err{CloudError::unexpected(whole.error().text())};
    if (whole->in_object) parts.push_back(std::move(whole).value());
    return parts;
}

using Collection = std::optional<std::vector<ReadRecords>>;

// The whole collection (none when the path is absent: 404), in bounded pages.
Result<Collection, CloudError> read_collection(const CloudStore& store,
                                               const ListingSource& source) {
    std::vector<ReadRecords> parts;
    const PageLimits limits{listing_page_records, listing_page_bytes, listing_keys_bytes,
                            listing_context, {}};
    auto present = read_in_pages(
        store, std::string(source.segment), limits,
        [&](std::string body) -> Result<std::vector<std::string>, CloudError> {
            auto page = records_of_reply(body, source.complete);
            if (!page) return Err{std::move(page).error()};
            std::vector<std::string> keys;
            for (auto& part : *page) {
                for (const auto& record : part.records) keys.push_back(record.first);
                parts.push_back(std::move(part));
            }
            return keys;
        });
    if (!present) return Err{std::move(present).error()};
    if (!*present) return Collection();
    return Collection(std::move(parts));
}

constexpr std::string_view revisions_file_name = "tovrin3-registry-revisions.json";

// {"revisions":{id:revision,…}}; a failure to write is ignored.
void write_revisions_file(const fs::path& folder, const std::vector<RegistryEntry>& entries) {
    std::string text = "{\"revisions\":{";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) text += ',';
        json::append_compact_string(text, entries[i].registryId);
        text += fmt::format(":{}", entries[i].revision);
    }
    text += "}}";
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::ofstream out(folder / revisions_file_name, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::optional<CachedRevisions> read_revisions_file(const fs::path& folder) {
    const auto document =
        json::read_document_file(folder / revisions_file_name, json::DuplicateKeys::KeepLast);
    if (!document) return std::nullopt;
    const auto listed = document->root().find("revisions");
    if (!listed || !listed->is_object()) return std::nullopt;
    CachedRevisions revisions;
    revisions.by_id.reserve(listed->size());
    for (const auto member : listed->members()) {
        if (!member.value().is_number()) return std::nullopt;
        revisions.by_id.insert_or_assign(std::string(member.key()), member.value().get_double());
    }
    return revisions;
}

}  // namespace

fs::path cache_file_path(const fs::path& folder, std::string_view cache_name) {
    return folder / fmt::format("tovrin3-{}.json", cache_name);
}

std::optional<CacheFile> read_cache_file(const fs::path& folder, std::string_view cache_name) {
    const auto document =
        json::read_document_file(cache_file_path(folder, cache_name), json::DuplicateKeys::Reject);
    if (!document) return std::nullopt;
    const json::Value root = document->root();
    CacheFile file;
    if (const auto etag = root.find("etag"); etag && !etag->is_null()) {
        if (!etag->is_string()) return std::nullopt;
        file.etag = std::string(etag->get_string());
    }
    const auto entries = root.find("entries");
    if (!entries || !entries->is_array()) return std::nullopt;
    file.entries.reserve(entries->size());
    for (const json::Value item : entries->elements()) {
        auto entry = read_registry_entry_value(item);
        if (!entry) return std::nullopt;
        file.entries.push_back(std::move(entry).value());
    }
    return file;
}

void write_cache_file(const fs::path& folder, std::string_view cache_name, const CacheFile& file) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::ofstream out(cache_file_path(folder, cache_name), std::ios::binary | std::ios::trunc);
    // Entry by entry through one buffer written in large pieces: the text of a large listing is
    // never held whole, and each entry costs neither a string of its own nor a write.
    constexpr std::size_t piece = std::size_t{1} << 20;
    std::string text;
    text.reserve(piece + piece / 4);
    text += "{\"etag\":";
    if (file.etag)
        json::append_compact_string(text, *file.etag);
    else
        text += "null";
    text += ",\"entries\":[";
    for (std::size_t i = 0; i < file.entries.size(); ++i) {
        if (i > 0) text += ',';
        append_registry_entry(text, file.entries[i]);
        if (text.size() >= piece) {
            out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    }
    text += "]}";
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void sort_newest_first(std::vector<RegistryEntry>& entries, double now_ms) {
    // A time later than now is no time the list was updated at: it sorts with the undated, so
    // that no list is pinned first. The store takes times up to six minutes ahead, for clocks
    // that run fast.
    const double latest = now_ms + 6 * 60 * 1000;
    const auto dated = [&](const RegistryEntry& e) { return e.updatedMs && *e.updatedMs <= latest; };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const RegistryEntry& a, const RegistryEntry& b) {
                         if (!dated(a) || !dated(b)) return dated(a) && !dated(b);
                         return *a.updatedMs > *b.updatedMs;
                     });
}

Result<std::vector<RegistryEntry>, CloudError> read_online_listing(const CloudStore& store,
                                                                   const ListingSource& source) {
    auto parts = read_collection(store, source);
    if (!parts) return Err{std::move(parts).error()};
    if (!*parts) return std::vector<RegistryEntry>{};  // absent: the cache stays for the fallback
    auto entries = entries_in_order(**parts);
    sort_newest_first(entries, unix_ms(std::chrono::system_clock::now()));
    // Every listed revision, also of lists past their uploader's cap, for the copies that
    // follow them.
    if (source.cache_name == summaries_source.cache_name)
        write_revisions_file(store.cache_folder, entries);
    keep_lists_per_uploader(entries);
    CacheFile file{std::nullopt, std::move(entries)};  // moved in and out: a listing is long
    write_cache_file(store.cache_folder, source.cache_name, file);
    return std::move(file.entries);
}

Result<std::vector<RegistryEntry>, CloudError> read_listing(const CloudStore& store) {
    auto summaries = read_online_listing(store, summaries_source);
    if (!summaries || !summaries->empty()) return summaries;
    return read_online_listing(store, full_registry_source);
}

std::vector<RegistryEntry> load_cached_listing(const fs::path& folder) {
    auto file = read_cache_file(folder, summaries_source.cache_name);
    if (!file) return {};
    keep_lists_per_uploader(file->entries);  // a file written before the cap holds them all
    return std::move(file->entries);
}

CachedRevisions load_cached_revisions(const fs::path& folder) {
    if (auto revisions = read_revisions_file(folder)) return std::move(*revisions);
    CachedRevisions revisions;
    for (const auto& entry : load_cached_listing(folder))
        revisions.by_id.try_emplace(entry.registryId, entry.revision);
    return revisions;
}

Result<SubscriptionCounts, CloudError> read_subscriptions(const CloudStore& store) {
    auto reply = conditional_get(store, {"modlistSubscriptions"}, std::nullopt);
    if (!reply) return Err{std::move(reply).error()};
    SubscriptionCounts counts;
    if (reply->status == 401 || reply->status == 403 || reply->status == 404) return counts;
    if (auto refused = check_status(*reply, "Reading subscriptions")) return Err{std::move(*refused)};
    auto document = parse_reply_document(reply->body);
    if (!document) return Err{std::move(document).error()};
    for (const auto record : document->root().members()) {
        if (!record.value().is_object()) continue;
        std::uint32_t n = 0;
        for (const auto mark : record.value().members()) {
            if (mark.value().is_null()) continue;
            ++n;
            if (mark.key() == reply->uid) counts.subscribed.emplace(record.key());
        }
        counts.counts.insert_or_assign(std::string(record.key()), n);
    }
    return counts;
}

}  // namespace tovrin::cloud
