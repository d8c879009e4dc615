/*
 * Looks up one mod and reads its record for the current target. The error is passed on whether or
 * not a record came back, so callers may receive both.
 */
#include "core/moddb/info_lookup.h"

#include "core/moddb/compatibility.h"
#include "core/moddb/lookup.h"

namespace tovrin::moddb {

InfoLookup lookup_info(const ModDbClient& client, const DetectedEnvironment& environment,
                       const std::string& mod_id) {
    auto lookup = lookup_mod(client, mod_id, false);
    InfoLookup result{std::nullopt, std::move(lookup.error)};
    if (lookup.record)
        result.info = release_for_target_game(lookup.record->data, lookup.record->fetchedMs, mod_id,
                                              environment, client.base_address());
    return result;
}

}  // namespace tovrin::moddb
