// The community listing: the public modlists read from the store's summaries (or, when there
// are none, from the full registry) through a cache file per source that is refreshed with
// ETag-conditional reads, and the follower tree's counts.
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

// Newest first by updatedMs (entries without it last); stable.
void sort_newest_first(std::vector<RegistryEntry>& entries);

Result<std::vector<RegistryEntry>, CloudError> read_online_listing(const CloudStore& store,
                                                                   const ListingSource& source);
// The summaries, or the full registry when the summaries give no entry.
Result<std::vector<RegistryEntry>, CloudError> read_listing(const CloudStore& store);
// The entries of the summaries cache file of `folder`; none without a readable file. No request.
std::vector<RegistryEntry> load_cached_listing(const std::filesystem::path& folder);

struct SubscriptionCounts {
    std::map<std::string, std::uint32_t> counts;
    std::set<std::string> subscribed;
};

// The follower tree: followers per registry id and the ids this installation follows. A 401,
// 403 or 404 gives empty counts.
Result<SubscriptionCounts, CloudError> read_subscriptions(const CloudStore& store);

}  // namespace tovrin::cloud
