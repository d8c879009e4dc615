// One mod's ModDbInfo for the current target, through the single-mod lookup (a stored record
// younger than 30 minutes reused, offline only stored ones): what fetching a release and picking
// a dependency's release start from. Blocking; any thread.
#pragma once

#include <optional>
#include <string>

#include "core/environment/detected_environment.h"
#include "core/moddb/client.h"
#include "core/moddb/model.h"

namespace tovrin::moddb {

struct InfoLookup {
    // None without a record, or when the Mod DB does not know the mod.
    std::optional<ModDbInfo> info;
    std::optional<std::string> error;  // the lookup's first error
};

InfoLookup lookup_info(const ModDbClient& client, const DetectedEnvironment& environment,
                       const std::string& mod_id);

}  // namespace tovrin::moddb
