#include "core/moddb/catalogue.h"

#include <mutex>

#include "core/describe/json.h"
#include "core/moddb/cache.h"

namespace tovrin::moddb {

namespace {

std::optional<Catalogue> usable_memory_copy(const ModDbClient& client, bool refresh) {
    if (refresh) return std::nullopt;
    auto copy = client.catalogue_copy();
    if (copy && (client.offline() || is_fresh(copy->fetchedMs, client.now_ms(), catalogue_max_age_ms)))
        return copy;
    return std::nullopt;
}

Result<Catalogue, ModDbError> refresh_catalogue(const ModDbClient& client, bool refresh) {
    auto disk = read_catalogue_cache(client.cache_folder(), catalogue_key);
    const double now = client.now_ms();
    const bool download =
        !disk || refresh || !is_fresh(disk->fetchedMs, now, catalogue_max_age_ms);
    auto disk_copy = [&] {
        return Catalogue{std::make_shared<const std::vector<ModDbListEntry>>(std::move(disk->data)),
                         disk->fetchedMs};
    };
    if (client.offline() || !download) {
        if (disk) return disk_copy();
        return Err{ModDbError::offline()};
    }
    // The disk copy is wanted again only when the download fails: it is let go meanwhile and
    // then read again, so the old catalogue, the reply and the new catalogue are never all held.
    disk.reset();
    auto entries = fetch_catalogue(client, std::nullopt);
    if (!entries) {
        disk = read_catalogue_cache(client.cache_folder(), catalogue_key);
        if (disk) return disk_copy();
        return Err{std::move(entries).error()};
    }
    (void)write_catalogue_entries(client.cache_folder(), catalogue_key, *entries, now);
    return Catalogue{
        std::make_shared<const std::vector<ModDbListEntry>>(std::move(entries).value()), now};
}

}  // namespace

bool is_fresh(double fetched_ms, double now_ms, double max_age_ms) {
    const double age = now_ms - fetched_ms;
    return age >= 0 && age <= max_age_ms;
}

Result<Catalogue, ModDbError> load_catalogue(ModDbClient& client, bool refresh) {
    if (auto copy = usable_memory_copy(client, refresh)) return std::move(*copy);
    std::lock_guard lock(client.refresh_lock());
    if (auto copy = usable_memory_copy(client, refresh)) return std::move(*copy);
    auto result = refresh_catalogue(client, refresh);
    if (result) client.store_catalogue(*result);
    return result;
}

Result<GameVersions, ModDbError> load_game_versions(const ModDbClient& client, bool refresh) {
    auto disk = read_game_versions_cache(client.cache_folder());
    const double now = client.now_ms();
    const bool download =
        !disk || refresh || !is_fresh(disk->fetchedMs, now, game_versions_max_age_ms);
    if (client.offline() || !download) {
        if (disk) return GameVersions{std::move(disk->data), disk->fetchedMs};
        return Err{ModDbError::offline()};
    }
    auto versions = fetch_game_versions(client);
    if (!versions) {
        if (disk) return GameVersions{std::move(disk->data), disk->fetchedMs};
        return Err{std::move(versions).error()};
    }
    (void)write_keyed_cache(client.cache_folder(), game_versions_key, to_json(*versions), now);
    return GameVersions{std::move(versions).value(), now};
}

Result<ModIdSet, ModDbError> mods_of_game_version(ModDbClient& client,
                                                  const std::string& game_version_id,
                                                  bool refresh) {
    const std::string key = game_version_catalogue_key(game_version_id);
    auto memory = [&]() -> std::optional<ModIdSet> {
        if (refresh) return std::nullopt;
        auto found = client.game_version_mods(key);
        if (found && (client.offline() ||
                      is_fresh(found->storedMs, client.now_ms(), catalogue_max_age_ms)))
            return found->ids;
        return std::nullopt;
    };
    if (auto ids = memory()) return std::move(*ids);
    std::lock_guard lock(client.refresh_lock());
    if (auto ids = memory()) return std::move(*ids);

    auto disk = read_id_list_cache(client.cache_folder(), key);
    const double now = client.now_ms();
    const bool fresh = disk && is_fresh(disk->fetchedMs, now, catalogue_max_age_ms);
    std::optional<std::vector<std::uint32_t>> ids;
    if (!client.offline() && (!disk || !fresh || refresh)) {
        auto entries = fetch_catalogue(client, game_version_id);
        if (entries) {
            ids.emplace();
            ids->reserve(entries->size());
            for (const auto& entry : *entries) ids->push_back(entry.numericId);
            (void)write_keyed_cache(client.cache_folder(), key, to_json(*ids), now);
        } else if (!disk) {
            return Err{std::move(entries).error()};
        }
    } else if (!disk) {
        return Err{ModDbError::offline()};
    }
    if (!ids) ids = std::move(disk->data);
    auto set = std::make_shared<const std::unordered_set<std::uint32_t>>(ids->begin(), ids->end());
    client.store_game_version_mods(key, GameVersionMods{set, client.now_ms()});
    return ModIdSet(set);
}

}  // namespace tovrin::moddb
