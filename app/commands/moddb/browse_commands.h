// The commands of the Mod DB browser: `browse_mods` (search, filters, sorts and paging over the
// catalogue, narrowed to one game version when asked) and `browse_facets` (the tags and game
// versions its filters offer).
//
// Thin: each takes the shared client (moddb_client), a copy of the cached environment for the
// favourites and, for browse_mods, the installed mod ids from the mods cache under its read lock
// (no rescan), then runs the core (core/moddb/browse_mods.h, facets.h) on the blocking pool,
// where catalogue refreshes wait for the client's refresh lock. Failures reach the page as the
// core's texts. Nothing is logged beyond the command-logging hook.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/bridge/command.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/moddb/browse.h"
#include "core/moddb/facets.h"
#include "core/result.h"

namespace tovrin::app {

Result<moddb::BrowsePage, AppError> browse_mods(std::shared_ptr<AppState> state,
                                                moddb::BrowseQuery query,
                                                std::optional<std::string> game_version,
                                                bool refresh);
Result<moddb::BrowseFacets, AppError> browse_facets(std::shared_ptr<AppState> state);

Command browse_facets_command();
Command browse_mods_command();

}  // namespace tovrin::app
