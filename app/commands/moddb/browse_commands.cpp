/*
 * Answers the Mod DB browser's requests by gathering what the core needs from the app state and
 * then handing the work to the blocking pool. The search takes its favourites and installed ids
 * before the task starts, while vote signals are passed as a callback for the core to call. Both
 * commands get the client first and return its error at once when there is none, so no task is
 * started without one.
 */
#include "app/commands/moddb/browse_commands.h"

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_runtime.h"
#include "app/commands/mods/as_app_error.h"
#include "app/state/environment_cache.h"
#include "app/state/moddb_client.h"
#include "app/state/vote_signals.h"
#include "core/moddb/browse_mods.h"

namespace tovrin::app {

namespace {

// Works on a snapshot, so no cache lock is held while the ids are collected. An empty cache gives
// an empty vector, not an error.
std::vector<std::string> installed_mod_ids(AppState& state) {
    std::vector<std::string> ids;
    for (const auto& mod : mods_snapshot(state)) ids.push_back(mod.modId);
    return ids;
}

}  // namespace

Result<moddb::BrowsePage, AppError> browse_mods(std::shared_ptr<AppState> state,
                                                moddb::BrowseQuery query,
                                                std::optional<std::string> game_version,
                                                bool refresh) {
    auto client = moddb_client(*state);
    if (!client) return Err{AppError(std::move(client).error())};
    moddb::BrowseSources sources;
    sources.favourites = current_environment(*state).settings.favourite_mods;
    sources.installed_mod_ids = installed_mod_ids(*state);
    // The callback owns a share of the state, so it stays valid on the pool thread after this
    // function's own pointer is gone. The one `refresh` flag reaches both the vote signals here
    // and the catalogue through `arguments`.
    sources.load_vote_signals = [state, refresh] { return load_vote_signals(*state, refresh); };
    moddb::BrowseArguments arguments{std::move(query), refresh, std::move(game_version)};
    return run_blocking([client = client.value(), arguments = std::move(arguments),
                         sources = std::move(sources)] {
        return as_app_error(moddb::browse_mods(*client, arguments, sources));
    });
}

Result<moddb::BrowseFacets, AppError> browse_facets(std::shared_ptr<AppState> state) {
    auto client = moddb_client(*state);
    if (!client) return Err{AppError(std::move(client).error())};
    return run_blocking(
        [client = client.value()] { return as_app_error(moddb::browse_facets(*client)); });
}

Command browse_facets_command() {
    return command("browse_facets", "", Runs::task, log::Level::Debug, state_param, &browse_facets);
}

Command browse_mods_command() {
    return command("browse_mods",
                   " Searches the Mod DB catalogue (cached locally; `refresh` downloads it again).\n"
                   " `gameVersion` limits results to mods with a release for that game version.",
                   Runs::task, log::Level::Debug, state_param, arg<moddb::BrowseQuery>("query"),
                   arg<std::optional<std::string>>("game_version"), arg<bool>("refresh"),
                   &browse_mods);
}

}  // namespace tovrin::app
