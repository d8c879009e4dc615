/*
 * Indexes the held configs in a multimap from hash to position. A new config is compared in full
 * only with those sharing its hash, so a collision alone never drops a file.
 */
#include "core/modlists/format/distinct_configs.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace tovrin::modlists {

namespace {

std::size_t hash_of(const ModlistConfig& config) {
    std::size_t hash = 0;
    for (const std::optional<std::string>* field :
         {&config.modId, &config.fileName, &config.relativePath, &config.content}) {
        // Absent and empty hash apart; the mix is boost's hash_combine.
        const std::size_t part = *field ? std::hash<std::string>{}(**field) : 0x9e3779b9u;
        hash ^= part + 0x9e3779b97f4a7c15u + (hash << 6) + (hash >> 2);
    }
    return hash;
}

}  // namespace

DistinctConfigs::DistinctConfigs(std::vector<ModlistConfig>& held) : held_(held) {
    by_hash_.reserve(held_.size());
    // Positions are stored, not pointers, because a later push_back may move the vector's
    // elements.
    for (std::size_t i = 0; i < held_.size(); ++i) by_hash_.emplace(hash_of(held_[i]), i);
}

bool DistinctConfigs::add(ModlistConfig config) {
    const std::size_t hash = hash_of(config);
    const auto [first, last] = by_hash_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        if (held_[it->second] == config) return false;
    }
    // Taken before the push, size() is the place the config is about to get: with 3 held, 3.
    by_hash_.emplace(hash, held_.size());
    held_.push_back(std::move(config));
    return true;
}

}  // namespace tovrin::modlists
