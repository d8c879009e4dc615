// What applying a modlist and its mod cards need of the Mod DB installs and the mod library:
// installing a release, switching an installed mod to another release, putting an installed zip
// away into the library, keeping the library within its size limit, and the versions the library
// holds of one mod.
//
// Each is the Mod DB installs' own operation (app/commands/moddb/); this header names the few a
// modlist needs. Failures are the texts the page shows ("Cancelled." when the player cancelled).
// Blocking; run from a command's task; the callers hold the operation lock and have asked
// whether the game runs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/bridge/command_context.h"
#include "app/commands/moddb/release_fetch.h"
#include "app/state/app_state.h"
#include "core/core_error.h"
#include "core/environment/detected_environment.h"
#include "core/moddb/client.h"
#include "core/mods/installed_mod.h"
#include "core/result.h"

namespace tovrin::app {

// Where events go, the state, the client and the environment of one apply.
using ReleaseFetch = FetchContext;

// Installs `version` (none: the newest compatible release) as a new mod, reporting
// "update-progress" under `key`; the installed version, or the error text ("Cancelled." when the
// player cancelled).
Result<std::string, std::string> install_modlist_release(const ReleaseFetch& fetch,
                                                         const std::string& key,
                                                         const std::string& mod_id,
                                                         const std::optional<std::string>& version);

// Puts release `version` in place of the installed `mod`, reporting under the mod's key.
Result<std::string, std::string> switch_installed_release(const ReleaseFetch& fetch,
                                                          const mods::InstalledMod& mod,
                                                          const std::string& version);

// Moves the installed zip `source` into the library under the mod id and version (a copy the
// library already holds makes the installed file go, never the player's only copy).
Result<std::filesystem::path> put_into_mod_library(const std::filesystem::path& library,
                                                   std::string_view mod_id,
                                                   std::string_view version,
                                                   const std::optional<std::string>& file_name,
                                                   const std::filesystem::path& source);

// Trims the library to its size limit; never fails.
void keep_mod_library_in_limit(AppState& state, const moddb::ModDbClient& client,
                               const DetectedEnvironment& environment);

// The versions the library holds of `mod_id`, in the library's order.
std::vector<std::string> library_versions(const std::filesystem::path& library,
                                          std::string_view mod_id);

}  // namespace tovrin::app
