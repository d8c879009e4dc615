/*
 * Remembers scan results under a cleaned-up path text, spread over shards so that parallel lookups
 * and stores seldom wait for each other. Those two take their shard's lock; the operations that
 * walk or count all shards take none and need the cache-wide mutex held exclusively. A scan runs
 * from begin_scan, through lookups and stores that stamp the slots they touch, to forget_unseen,
 * which drops slots without the current stamp.
 */
#include "core/mods/zip_scan_cache.h"

#include <functional>
#include <mutex>
#include <string_view>

#include "core/platform/os.h"

namespace tovrin::mods {

namespace {

// Elsewhere a backslash is an ordinary file name character and must stay in the key.
bool is_separator(char c) { return c == '/' || (current_os() == Os::Windows && c == '\\'); }

}  // namespace

// Builds one key for equivalent spellings: "//mods/./a//b.zip" becomes "/mods/a/b.zip". A ".." is
// kept, and the file system is not consulted.
std::string zip_cache_key(const std::filesystem::path& path) {
    // Separators are the platform's; the components are kept as written.
    std::string key;
    const std::string text = path.string();
    std::size_t pos = 0;
    if (!text.empty() && is_separator(text.front())) {
        key += '/';
        while (pos < text.size() && is_separator(text[pos])) ++pos;
    }
    bool first = true;
    while (pos < text.size()) {
        std::size_t end = pos;
        while (end < text.size() && !is_separator(text[end])) ++end;
        const std::string_view component(text.data() + pos, end - pos);
        if (!component.empty() && component != ".") {
            if (!first) key += '/';
            key += component;
            first = false;
        }
        pos = end + 1;
    }
    return key;
}

ZipScanCache::Shard& ZipScanCache::shard_of(const std::string& key) {
    return shards_[std::hash<std::string>{}(key) % kShards];
}

const ZipScanCache::Shard& ZipScanCache::shard_of(const std::string& key) const {
    return shards_[std::hash<std::string>{}(key) % kShards];
}

std::size_t ZipScanCache::size() const {
    std::size_t count = 0;
    for (const Shard& shard : shards_) count += shard.entries.size();
    return count;
}

SharedZipScanCacheEntry ZipScanCache::find_unchanged(
    const std::string& key, std::uint64_t size, const std::optional<FileTime>& modified) const {
    const Shard& shard = shard_of(key);
    const std::lock_guard held(shard.lock);
    const auto it = shard.entries.find(key);
    if (it == shard.entries.end()) return nullptr;
    // Stamped before the comparison: a changed file still exists, so its slot counts as seen even
    // on a miss.
    mark_seen(it->second);
    const ZipScanCacheEntry& entry = *it->second.entry;
    // A missing time on either side is a miss, since equal size alone cannot show that the file is
    // unchanged.
    if (entry.sizeBytes != size || !entry.modified || !modified || *entry.modified != *modified)
        return nullptr;
    return it->second.entry;
}

void ZipScanCache::store(std::string key, SharedZipScanCacheEntry entry) {
    Shard& shard = shard_of(key);
    const std::lock_guard held(shard.lock);
    const auto [it, added] = shard.entries.try_emplace(std::move(key), std::move(entry), 0);
    // When the key exists, try_emplace leaves its arguments unmoved, so entry is still valid to
    // assign.
    if (!added) it->second.entry = std::move(entry);
    mark_seen(it->second);
}

void ZipScanCache::mark_seen(const Slot& slot) const {
    // The exchange counts a slot once per scan: a lookup followed by a store of the same key adds
    // one, not two.
    if (slot.seen.exchange(scan_, std::memory_order_relaxed) != scan_)
        seen_in_scan_.fetch_add(1, std::memory_order_relaxed);
}

void ZipScanCache::retain_only(const std::vector<std::filesystem::path>& current) {
    std::unordered_set<std::string> keep;
    keep.reserve(current.size());
    for (const auto& path : current) keep.insert(zip_cache_key(path));
    for (Shard& shard : shards_) {
        std::erase_if(shard.entries, [&](const auto& item) { return keep.count(item.first) == 0; });
    }
}

std::uint64_t ZipScanCache::begin_scan() {
    seen_in_scan_.store(0, std::memory_order_relaxed);
    // A new number makes every earlier stamp stale without visiting the slots.
    return ++scan_;
}

void ZipScanCache::forget_unseen(std::uint64_t scan) {
    // A scan overtaken by a newer one removes nothing. With 200 entries and 200 seen, the walk is
    // skipped.
    if (scan != scan_ || seen_in_scan_.load(std::memory_order_relaxed) == size()) return;
    for (Shard& shard : shards_) {
        std::erase_if(shard.entries, [&](const auto& item) {
            return item.second.seen.load(std::memory_order_relaxed) != scan;
        });
    }
}

bool ZipScanCache::contains(const std::filesystem::path& path) const {
    const std::string key = zip_cache_key(path);
    return shard_of(key).entries.count(key) != 0;
}

namespace {

std::shared_mutex& cache_mutex() {
    static std::shared_mutex mutex;
    return mutex;
}

ZipScanCache& the_cache() {
    static ZipScanCache cache;
    return cache;
}

}  // namespace

ZipScanCacheLock lock_zip_scan_cache() { return ZipScanCacheLock(cache_mutex(), the_cache()); }

ZipScanCacheSharedLock share_zip_scan_cache() {
    return ZipScanCacheSharedLock(cache_mutex(), the_cache());
}

}  // namespace tovrin::mods
