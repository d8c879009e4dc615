#include "core/mods/zip_scan_cache.h"

#include <string_view>

#include "core/platform/os.h"

namespace tovrin::mods {

namespace {

bool is_separator(char c) { return c == '/' || (current_os() == Os::Windows && c == '\\'); }

}  // namespace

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

SharedZipScanCacheEntry ZipScanCache::find_unchanged(const std::string& key, std::uint64_t size,
                                                     const std::optional<FileTime>& modified) const {
    const auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    const ZipScanCacheEntry& entry = *it->second;
    if (entry.sizeBytes != size || !entry.modified || !modified || *entry.modified != *modified)
        return nullptr;
    return it->second;
}

void ZipScanCache::store(std::string key, SharedZipScanCacheEntry entry) {
    entries_.insert_or_assign(std::move(key), std::move(entry));
}

void ZipScanCache::retain_only(const std::vector<std::filesystem::path>& current) {
    std::unordered_set<std::string> keep;
    keep.reserve(current.size());
    for (const auto& path : current) keep.insert(zip_cache_key(path));
    std::erase_if(entries_, [&](const auto& item) { return keep.count(item.first) == 0; });
}

bool ZipScanCache::contains(const std::filesystem::path& path) const {
    return entries_.count(zip_cache_key(path)) != 0;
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

ZipScanCacheReadLock read_zip_scan_cache() {
    return ZipScanCacheReadLock(cache_mutex(), the_cache());
}

}  // namespace tovrin::mods
