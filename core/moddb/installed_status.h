// What the Mod DB knows about every installed mod (ModDbStatus): the summaries of the mods it
// knows, the keys of the mods it does not know and of those without data yet, the first network
// error and the target game version. The records come from the cache alone (cacheOnly) or through
// the lookups (refresh, force), so a failed lookup never fails the whole answer.
//
// Blocking (the lookups run as lookup.h says); any thread; reads only the caller's copies of the
// environment and the installed mods.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/describe/describe.h"
#include "core/environment/detected_environment.h"
#include "core/moddb/client.h"
#include "core/moddb/update_offer.h"
#include "core/mods/installed_mod.h"

namespace tovrin::moddb {

enum class LookupMode { CacheOnly, Refresh, Force };

struct ModDbEntry {
    std::string key;
    ModDbSummary summary;
};

struct ModDbStatus {
    std::vector<ModDbEntry> entries;
    std::vector<std::string> notOnModDb;
    std::vector<std::string> unchecked;
    bool offline = false;
    std::optional<std::string> error;
    std::optional<std::string> targetGameVersion;
    std::uint32_t updatesAvailable = 0;
};

ModDbStatus installed_mods_status(const ModDbClient& client,
                                  const DetectedEnvironment& environment,
                                  const std::vector<mods::InstalledMod>& installed,
                                  LookupMode mode);

}  // namespace tovrin::moddb

namespace tovrin {

template <>
inline constexpr auto describe<moddb::LookupMode> = desc::enumeration(
    "LookupMode", desc::doc("How `moddb_status` gets its data."),
    desc::value(moddb::LookupMode::CacheOnly, "cacheOnly",
                desc::doc("Cached data only: no request is made.")),
    desc::value(moddb::LookupMode::Refresh, "refresh",
                desc::doc("Ask the Mod DB for mods whose data is missing or older than 30 minutes.")),
    desc::value(moddb::LookupMode::Force, "force", desc::doc("Ask the Mod DB for every mod.")));

template <>
inline constexpr auto describe<moddb::ModDbEntry> = desc::record(
    "ModDbEntry", desc::doc("The Mod DB summary of one installed mod."),
    desc::field("key", &moddb::ModDbEntry::key, desc::doc("The installed mod's key.")),
    desc::field("summary", &moddb::ModDbEntry::summary));

template <>
inline constexpr auto describe<moddb::ModDbStatus> = desc::record(
    "ModDbStatus", desc::doc("What the Mod DB knows about the installed mods."),
    desc::field("entries", &moddb::ModDbStatus::entries),
    desc::field("notOnModDb", &moddb::ModDbStatus::notOnModDb,
                desc::doc("Keys of installed mods the Mod DB does not know.")),
    desc::field("unchecked", &moddb::ModDbStatus::unchecked,
                desc::doc("Keys of installed mods with no data yet.")),
    desc::field("offline", &moddb::ModDbStatus::offline),
    desc::field("error", &moddb::ModDbStatus::error,
                desc::doc("The first network error when some lookups failed.")),
    desc::field("targetGameVersion", &moddb::ModDbStatus::targetGameVersion,
                desc::doc("The game version releases are matched against; null means any.")),
    desc::field("updatesAvailable", &moddb::ModDbStatus::updatesAvailable));

}  // namespace tovrin
