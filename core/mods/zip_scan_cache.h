// The zip scan cache: a process-wide memory of every zip mod as it was last read, so that an
// unchanged zip (same size, same last-write time) costs the next scan one metadata read and one
// lookup instead of opening the archive. Failed reads are kept too, so a broken zip is not
// reopened until it changes.
//
// Keys are paths compared component by component (repeated and trailing separators and "."
// components do not matter; letter case counts as written). One mutex guards the map; it is held
// only for a lookup, a store or a prune, never while a file is opened or read. The cache is
// created empty on first use and lives until the process ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/mods/entry_metadata.h"
#include "core/mods/installed_mod.h"

namespace tovrin::mods {

// Raw bytes of an icon file.
using IconBytes = std::vector<std::uint8_t>;

struct ZipScanCacheEntry {
    InstalledMod mod;  // exactly as it was read, an `error` included
    std::optional<IconBytes> icon;
    std::uint64_t sizeBytes = 0;
    std::optional<FileTime> modified;
};

// The comparison key of a path as the cache uses it.
std::string zip_cache_key(const std::filesystem::path& path);

class ZipScanCache {
public:
    // The entry for `path` when its size and last-write time are those given (a time is needed).
    std::optional<ZipScanCacheEntry> find_unchanged(const std::filesystem::path& path,
                                                    std::uint64_t size,
                                                    const std::optional<FileTime>& modified) const;
    // Stores `entry` for `path`, replacing an older one.
    void store(const std::filesystem::path& path, ZipScanCacheEntry entry);
    // Removes every entry whose path equals none of `current` (compared as paths).
    void retain_only(const std::vector<std::filesystem::path>& current);

    bool contains(const std::filesystem::path& path) const;

private:
    std::map<std::string, ZipScanCacheEntry> entries_;
};

// Exclusive access to the process's cache for as long as it lives.
class ZipScanCacheLock {
public:
    ZipScanCacheLock(std::mutex& mutex, ZipScanCache& cache) : lock_(mutex), cache_(cache) {}
    ZipScanCache* operator->() const { return &cache_; }
    ZipScanCache& operator*() const { return cache_; }

private:
    std::unique_lock<std::mutex> lock_;
    ZipScanCache& cache_;
};

ZipScanCacheLock lock_zip_scan_cache();

}  // namespace tovrin::mods
