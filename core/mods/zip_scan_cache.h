// The zip scan cache: a process-wide memory of every zip mod as it was last read, so that an
// unchanged zip (same size, same last-write time) costs the next scan one metadata read and one
// lookup instead of opening the archive. Failed reads are kept too, so a broken zip is not
// reopened until it changes.
//
// Keys are paths compared component by component (repeated and trailing separators and "."
// components do not matter; letter case counts as written). Entries are shared and immutable:
// a lookup hands out the entry itself, and the reader copies the record after the lock is gone;
// the icon bytes are shared with the scan result and the icon store, never copied. The entries
// are spread over shards by a hash of their key, each with a mutex of its own, so that the
// lookups and stores of a scan's parallel readers rarely meet. Over the shards, one
// reader-writer lock: lookups and stores share it (share_zip_scan_cache), the whole-cache
// operations (begin_scan, forget_unseen, retain_only) take it alone (lock_zip_scan_cache). No
// lock is held while a file is opened or read or a record copied. The cache is created empty on
// first use and lives until the process ends.
//
// A scan prunes without a pass over the cache: begin_scan numbers the scan, every lookup and
// store marks its entry as seen by the current scan (an atomic stamp, so lookups keep sharing
// the lock), and forget_unseen drops the entries the scan did not see, looking at them only when
// the scan saw fewer entries than the cache holds. Scans run one at a time.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/mods/entry_metadata.h"
#include "core/mods/icon_bytes.h"
#include "core/mods/installed_mod.h"

namespace tovrin::mods {

struct ZipScanCacheEntry {
    InstalledMod mod;  // exactly as it was read, an `error` included
    SharedIcon icon;
    std::uint64_t sizeBytes = 0;
    std::optional<FileTime> modified;
};

using SharedZipScanCacheEntry = std::shared_ptr<const ZipScanCacheEntry>;

// The comparison key of a path as the cache uses it.
std::string zip_cache_key(const std::filesystem::path& path);

class ZipScanCache {
public:
    // The entry under `key` (zip_cache_key) when its size and last-write time are those given (a
    // time is needed); null otherwise. Many threads at once under shared access.
    SharedZipScanCacheEntry find_unchanged(const std::string& key, std::uint64_t size,
                                           const std::optional<FileTime>& modified) const;
    // Stores `entry` under `key` (zip_cache_key), replacing an older one. Many threads at once
    // under shared access.
    void store(std::string key, SharedZipScanCacheEntry entry);

    // The rest needs exclusive access.
    // Removes every entry whose path equals none of `current` (compared as paths).
    void retain_only(const std::vector<std::filesystem::path>& current);

    // Starts a scan; returns its number for forget_unseen.
    std::uint64_t begin_scan();
    // Removes every entry that no lookup or store has seen since begin_scan gave `scan`.
    void forget_unseen(std::uint64_t scan);

    bool contains(const std::filesystem::path& path) const;

private:
    struct Slot {
        SharedZipScanCacheEntry entry;
        mutable std::atomic<std::uint64_t> seen;  // the number of the last scan that saw it
    };
    struct Shard {
        mutable std::mutex lock;  // over `entries`, taken by lookups and stores
        std::map<std::string, Slot, std::less<>> entries;
    };
    static constexpr std::size_t kShards = 16;

    Shard& shard_of(const std::string& key);
    const Shard& shard_of(const std::string& key) const;
    std::size_t size() const;
    void mark_seen(const Slot& slot) const;

    std::array<Shard, kShards> shards_;
    std::uint64_t scan_ = 0;
    mutable std::atomic<std::size_t> seen_in_scan_{0};  // distinct entries the scan has seen
};

// Access to the process's cache for as long as it lives: exclusive, or shared with other
// lookups and stores.
template <class Cache, class Lock>
class ZipScanCacheAccess {
public:
    ZipScanCacheAccess(std::shared_mutex& mutex, Cache& cache) : lock_(mutex), cache_(cache) {}
    Cache* operator->() const { return &cache_; }
    Cache& operator*() const { return cache_; }

private:
    Lock lock_;
    Cache& cache_;
};

using ZipScanCacheLock = ZipScanCacheAccess<ZipScanCache, std::unique_lock<std::shared_mutex>>;
using ZipScanCacheSharedLock =
    ZipScanCacheAccess<ZipScanCache, std::shared_lock<std::shared_mutex>>;

ZipScanCacheLock lock_zip_scan_cache();
ZipScanCacheSharedLock share_zip_scan_cache();

}  // namespace tovrin::mods
