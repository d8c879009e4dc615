#include "core/cloud/listing/listing.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "core/cloud/records/content_limits.h"
#include "core/cloud/records/registry_entry_text.h"
#include "core/fsutil.h"
#include "core/json/json.h"
#include "core/modlists/format/online_records.h"

namespace tovrin::cloud {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view listing_context = "Reading online modlists";

std::vector<RegistryEntry> entries_of(const json::Json& value, bool complete) {
    std::vector<RegistryEntry> entries;
    if (!value.is_object()) return entries;
    for (const auto& [id, record] : value.items()) {
        // A list past the publishing bounds is damaged: it is left out like a malformed record.
        if (record.is_object() && record.contains("content") &&
            !within_online_limits(record["content"]))
            continue;
        if (auto entry = modlists::modlist_from_online_record(id, record, complete))
            entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace

fs::path cache_file_path(const fs::path& folder, std::string_view cache_name) {
    return folder / fmt::format("tovrin3-{}.json", cache_name);
}

std::optional<CacheFile> read_cache_file(const fs::path& folder, std::string_view cache_name) {
    auto bytes = read_file_bytes(cache_file_path(folder, cache_name));
    if (!bytes) return std::nullopt;
    auto parsed = json::parse_json(*bytes, json::DuplicateKeys::Reject);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    CacheFile file;
    if (const auto etag = parsed->find("etag"); etag != parsed->end() && !etag->is_null()) {
        if (!etag->is_string()) return std::nullopt;
        file.etag = etag->get<std::string>();
    }
    const auto entries = parsed->find("entries");
    if (entries == parsed->end() || !entries->is_array()) return std::nullopt;
    for (const auto& item : *entries) {
        auto entry = read_registry_entry_value(item);
        if (!entry) return std::nullopt;
        file.entries.push_back(std::move(entry).value());
    }
    return file;
}

void write_cache_file(const fs::path& folder, std::string_view cache_name, const CacheFile& file) {
    std::string text = "{\"etag\":";
    if (file.etag)
        json::append_compact_string(text, *file.etag);
    else
        text += "null";
    text += ",\"entries\":[";
    for (std::size_t i = 0; i < file.entries.size(); ++i) {
        if (i > 0) text += ',';
        text += write_registry_entry(file.entries[i]);
    }
    text += "]}";
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::ofstream out(cache_file_path(folder, cache_name), std::ios::binary | std::ios::trunc);
    out << text;
}

void sort_newest_first(std::vector<RegistryEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RegistryEntry& a, const RegistryEntry& b) {
                         if (!a.updatedMs || !b.updatedMs) return a.updatedMs && !b.updatedMs;
                         return *a.updatedMs > *b.updatedMs;
                     });
}

Result<std::vector<RegistryEntry>, CloudError> read_online_listing(const CloudStore& store,
                                                                   const ListingSource& source) {
    const auto cache = read_cache_file(store.cache_folder, source.cache_name);
    auto reply = conditional_get(store, {std::string(source.segment)},
                                 cache ? cache->etag : std::nullopt);
    if (!reply) return Err{std::move(reply).error()};
    if (reply->status == 404) return std::vector<RegistryEntry>{};
    if (reply->status == 304 && cache) return cache->entries;
    if (auto refused = check_status(*reply, listing_context)) return Err{std::move(*refused)};
    auto value = parse_reply_json(reply->body);
    if (!value) return Err{std::move(value).error()};
    auto entries = entries_of(*value, source.complete);
    sort_newest_first(entries);
    write_cache_file(store.cache_folder, source.cache_name, CacheFile{reply->etag, entries});
    return entries;
}

Result<std::vector<RegistryEntry>, CloudError> read_listing(const CloudStore& store) {
    auto summaries = read_online_listing(store, summaries_source);
    if (!summaries || !summaries->empty()) return summaries;
    return read_online_listing(store, full_registry_source);
}

std::vector<RegistryEntry> load_cached_listing(const fs::path& folder) {
    auto file = read_cache_file(folder, summaries_source.cache_name);
    return file ? std::move(file->entries) : std::vector<RegistryEntry>{};
}

Result<SubscriptionCounts, CloudError> read_subscriptions(const CloudStore& store) {
    auto reply = conditional_get(store, {"modlistSubscriptions"}, std::nullopt);
    if (!reply) return Err{std::move(reply).error()};
    SubscriptionCounts counts;
    if (reply->status == 401 || reply->status == 403 || reply->status == 404) return counts;
    if (auto refused = check_status(*reply, "Reading subscriptions")) return Err{std::move(*refused)};
    auto value = parse_reply_json(reply->body);
    if (!value) return Err{std::move(value).error()};
    if (!value->is_object()) return counts;
    for (const auto& [id, followers] : value->items()) {
        if (!followers.is_object()) continue;
        std::uint32_t n = 0;
        for (const auto& [uid, mark] : followers.items()) {
            if (mark.is_null()) continue;
            ++n;
            if (uid == reply->uid) counts.subscribed.insert(id);
        }
        counts.counts[id] = n;
    }
    return counts;
}

}  // namespace tovrin::cloud
