// The size limit of the mod library and its two commands: enforce_mod_cache_limit trims the
// library to `modCacheLimitMb`, oldest files first, never touching a version that an installed
// mod or a stored list names; `mod_cache_stats` measures the library; `clear_mod_cache` deletes
// the library and the Mod DB cache files under the operation lock.
//
// The installed versions are those of a finished scan, copied under the mods cache's read lock;
// when no scan has filled the cache yet, the mods are scanned first (refresh_mods_cache, so the
// caller must not hold the refresh lock), and when no scan can be made nothing is trimmed. The
// stored lists' versions come through stored_list_versions (no lock). Blocking; run from a
// command's task.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/state/app_state.h"
#include "core/describe/describe.h"
#include "core/environment/detected_environment.h"
#include "core/moddb/client.h"
#include "core/mods/install/mod_library.h"
#include "core/result.h"

namespace tovrin::app {

struct ModCacheStats {
    double bytes = 0;
    std::uint32_t limitMb = 0;
    std::string path;
};

// A (mod id, version) pair the size limit keeps.
using ProtectedVersion = std::pair<std::string, std::string>;

// The entries the limit may delete, in the order it deletes them: oldest last write first
// (stable, so equal times keep the listing order), without those a kept pair names (mod id and
// version each compared cleaned as file names, ignoring ASCII case).
std::vector<mods::LibraryEntry> trim_candidates(std::vector<mods::LibraryEntry> entries,
                                                const std::vector<ProtectedVersion>& kept);

// Trims the library; logs "Mod cache over its limit; freed {} bytes" when it freed anything.
// Never fails: a file that cannot be deleted is skipped, and without a scan nothing goes.
void enforce_mod_cache_limit(AppState& state, const moddb::ModDbClient& client,
                             const DetectedEnvironment& environment);

Result<ModCacheStats, std::string> mod_cache_stats_of(AppState& state);

}  // namespace tovrin::app

namespace tovrin {

template <>
inline constexpr auto describe<app::ModCacheStats> = desc::record(
    "ModCacheStats", desc::doc("The size of the mod library."),
    desc::field("bytes", &app::ModCacheStats::bytes, desc::doc("Total size of the library's files.")),
    desc::field("limitMb", &app::ModCacheStats::limitMb),
    desc::field("path", &app::ModCacheStats::path, desc::doc("The library folder.")));

}  // namespace tovrin
