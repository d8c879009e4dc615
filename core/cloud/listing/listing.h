// The community listing: the public modlists read from the store's summaries (or, when there
// are none, from the full registry) in pages ordered by key, each reply bounded, so that a
// listing of any size loads and one oversized record is left out without hiding the rest; a
// cache file per source keeps the last listing for when the cloud can't be reached. And the
// follower tree's counts.
//
// No state besides the cache files, which are rewritten whole without a lock (last writer wins;
// a damaged file reads as no cache). Any thread; requests run one after another on the caller's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/cloud/registry_entry.h"
#include "core/cloud/store/cloud_store.h"
#include "core/result.h"

namespace tovrin::cloud {

struct ListingSource {
    std::string_view segment;
    std::string_view cache_name;
    bool complete = false;
};

inline constexpr ListingSource summaries_source{"registrySummaries", "registry-summaries", false};
inline constexpr ListingSource full_registry_source{"registry", "registry-full", true};

// A listing page asks for at most this many records, and its reply may hold at most this many
// bytes (a reply over it is asked for again with half the records).
inline constexpr std::size_t listing_page_records = 1000;
inline constexpr std::size_t listing_page_bytes = std::size_t{8} << 20;
// The cap on the reply of a collection's keys alone, read when one record is over the page cap.
inline constexpr std::size_t listing_keys_bytes = std::size_t{32} << 20;

struct CacheFile {
    std::optional<std::string> etag;
    std::vector<RegistryEntry> entries;
};

// "tovrin3-{cache name}.json" in `folder`.
std::filesystem::path cache_file_path(const std::filesystem::path& folder,
                                      std::string_view cache_name);

// The cache file, or none when it is missing or in any way unreadable.
std::optional<CacheFile> read_cache_file(const std::filesystem::path& folder,
                                         std::string_view cache_name);
// Compact {"etag":…,"entries":[…]}; a failure to write is ignored.
void write_cache_file(const std::filesystem::path& folder, std::string_view cache_name,
                      const CacheFile& file);

// Newest first by updatedMs; entries without it, or with one later than `now_ms` (beyond a
// fast clock's few minutes), last. Stable.
void sort_newest_first(std::vector<RegistryEntry>& entries, double now_ms);

// The source's entries, newest first, at most five of each uploader (keep_lists_per_uploader).
Result<std::vector<RegistryEntry>, CloudError> read_online_listing(const CloudStore& store,
                                                                   const ListingSource& source);
// The summaries, or the full registry when the summaries give no entry.
Result<std::vector<RegistryEntry>, CloudError> read_listing(const CloudStore& store);
// The entries of the summaries cache file of `folder`, capped per uploader; none without a
// readable file. No request.
std::vector<RegistryEntry> load_cached_listing(const std::filesystem::path& folder);

// What a followed copy needs of the cached listing: each listed registry id's revision. Kept in
// "tovrin3-registry-revisions.json" beside the summaries cache, written with it, so that a
// saved list's summary never parses the whole listing; taken from the summaries cache when that
// file is missing or unreadable. Empty without either file. No request.
struct CachedRevisions {
    std::unordered_map<std::string, double> by_id;
};
CachedRevisions load_cached_revisions(const std::filesystem::path& folder);

struct SubscriptionCounts {
    std::map<std::string, std::uint32_t> counts;
    std::set<std::string> subscribed;
};

// The follower tree: followers per registry id and the ids this installation follows. A 401,
// 403 or 404 gives empty counts.
Result<SubscriptionCounts, CloudError> read_subscriptions(const CloudStore& store);

}  // namespace tovrin::cloud
