// Mod record lookups: the one road to the Mod DB's single-mod answers. Given mod ids it returns the
// stored record of each id it can, fetching only what is missing or older than 30 minutes, at most
// four requests at a time, and writing every fresh answer to the cache once all requests are done.
// A second road reads only the cache.
//
// Blocking; any thread. The requests run on threads of the lookup's own (at most four), which end
// before it returns. Two lookups at once may both fetch one id; the later write wins.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/moddb/cache.h"
#include "core/moddb/client.h"

namespace tovrin::moddb {

inline constexpr double mod_record_max_age_ms = 1'800'000;  // 30 minutes
inline constexpr std::size_t max_lookups_in_flight = 4;

// Records keyed by the mod id lower-cased (ASCII); a record's data is the `mod` object or null.
using RecordMap = std::map<std::string, Stamped<json::Json>>;

struct LookupResult {
    RecordMap records;
    std::optional<std::string> error;  // the first failure's message
    std::size_t fetched = 0;
};

// The records the cache holds for `mod_ids`; a later id with the same key replaces an earlier one.
RecordMap load_cached_mod_records(const std::filesystem::path& cache_folder,
                                  const std::vector<std::string>& mod_ids);

// The ids to request, in the caller's spelling: the first spelling of each key, unless forced
// only those without a fresh record.
std::vector<std::string> select_mods_to_fetch(const std::vector<std::string>& mod_ids,
                                              const RecordMap& cached, double now_ms, bool force);

// In offline mode only the cache is read and nothing is reported.
LookupResult lookup_mods(const ModDbClient& client, const std::vector<std::string>& mod_ids,
                         bool force);

struct SingleLookup {
    std::optional<Stamped<json::Json>> record;
    std::optional<std::string> error;
};
SingleLookup lookup_mod(const ModDbClient& client, const std::string& mod_id, bool force);

}  // namespace tovrin::moddb
