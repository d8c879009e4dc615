#include "core/cloud/listing/uploader_cap.h"

#include <optional>
#include <string>
#include <unordered_map>

#include "core/text/ascii.h"

namespace tovrin::cloud {

namespace {

// Kinds apart, so that a name can never stand for an id; none for an entry that counts alone.
std::optional<std::string> uploader_key(const RegistryEntry& entry) {
    if (entry.uploaderId) return "id:" + *entry.uploaderId;
    if (entry.uploader) return "name:" + ascii_lowercase(*entry.uploader);
    return std::nullopt;
}

}  // namespace

void keep_lists_per_uploader(std::vector<RegistryEntry>& entries) {
    std::unordered_map<std::string, std::size_t> shown;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto key = uploader_key(entries[i]);
        if (key && ++shown[*key] > lists_per_uploader) continue;
        if (kept != i) entries[kept] = std::move(entries[i]);
        ++kept;
    }
    entries.resize(kept);
}

}  // namespace tovrin::cloud
