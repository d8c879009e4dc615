/*
 * Forwards each call, arguments and result unchanged, to the Mod DB commands or the mod library,
 * so the modlist code depends on these few names alone. The function with logic of its own is
 * library_versions, which reduces the library's cached entries to their version texts. Nothing
 * here keeps state between calls.
 */
#include "app/commands/modlists/mod_library_access.h"

#include <algorithm>

#include "app/commands/moddb/mod_cache.h"
#include "core/moddb/mod_details.h"
#include "core/mods/install/library_store.h"

namespace tovrin::app {

// An empty `version` is passed on as it is; the choice of a release is left to install_release.
Result<std::string, std::string> install_modlist_release(const ReleaseFetch& fetch,
                                                         const std::string& key,
                                                         const std::string& mod_id,
                                                         const std::optional<std::string>& version) {
    return install_release(fetch, key, mod_id, version);
}

// Takes the whole installed record, not just an id, and unlike a fresh install it needs a definite
// version.
Result<std::string, std::string> switch_installed_release(const ReleaseFetch& fetch,
                                                          const mods::InstalledMod& mod,
                                                          const std::string& version) {
    return update_installed_mod(fetch, mod, version);
}

Result<std::filesystem::path> put_into_mod_library(const std::filesystem::path& library,
                                                   std::string_view mod_id,
                                                   std::string_view version,
                                                   const std::optional<std::string>& file_name,
                                                   const std::filesystem::path& source) {
    return mods::find_or_store_release_file(library, mod_id, version, file_name, source);
}

void keep_mod_library_in_limit(AppState& state, const moddb::ModDbClient& client,
                               const DetectedEnvironment& environment) {
    enforce_mod_cache_limit(state, client, environment);
}

std::vector<std::string> library_versions(const std::filesystem::path& library,
                                          std::string_view mod_id) {
    const auto cached = moddb::list_cached_versions(library, mod_id);
    // Sized up front because std::transform writes into existing elements; it does not append.
    // Entry order is kept, and with no cached entries the result is an empty vector.
    std::vector<std::string> versions(cached.size());
    std::transform(cached.begin(), cached.end(), versions.begin(),
                   [](const moddb::CachedVersion& entry) { return entry.version; });
    return versions;
}

}  // namespace tovrin::app
