// The two slowly changing lists the Mod DB browser works on — the catalogue (every mod) and the
// game versions — and the mods of one game version, each from the client's memory, its cache file
// or the Mod DB, by age, refresh request and offline mode.
//
// Blocking; called from command tasks on any thread. Catalogue refreshes (whole or of one game
// version) run one at a time under the client's refresh lock, and tasks that waited for a refresh
// take its result from memory, so a burst of requests with a stale catalogue makes one download.
// The game versions have no memory copy and no lock. Nothing is logged.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/moddb/client.h"
#include "core/moddb/model.h"
#include "core/moddb/moddb_error.h"
#include "core/result.h"

namespace tovrin::moddb {

inline constexpr double catalogue_max_age_ms = 10'800'000;      // 3 hours
inline constexpr double game_versions_max_age_ms = 86'400'000;  // 1 day

// Whether a copy fetched at `fetched_ms` is fresh at `now_ms`: 0 <= age <= max_age.
bool is_fresh(double fetched_ms, double now_ms, double max_age_ms);

// The whole catalogue in the Mod DB's order, with its fetchedMs.
Result<Catalogue, ModDbError> load_catalogue(ModDbClient& client, bool refresh);

struct GameVersions {
    std::vector<NamedTag> versions;
    double fetchedMs = 0;
};

Result<GameVersions, ModDbError> load_game_versions(const ModDbClient& client, bool refresh);

// The numeric ids of the mods the Mod DB lists for one game version.
Result<ModIdSet, ModDbError> mods_of_game_version(ModDbClient& client,
                                                  const std::string& game_version_id,
                                                  bool refresh);

}  // namespace tovrin::moddb
