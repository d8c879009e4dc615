// `moddb_status` and `moddb_details`.

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_runtime.h"
#include "app/commands/moddb/moddb_commands.h"
#include "app/state/environment_cache.h"
#include "app/state/moddb_client.h"

namespace tovrin::app {

// The client, the environment and the mod list are taken from the state first and captured by the
// closure, which does not hold the state itself. The blocking lookup therefore works on one fixed
// picture of the mods, even if a rescan changes the cache meanwhile. When no client can be had,
// its error is returned before a task is started.
Result<moddb::ModDbStatus, AppError> moddb_status(std::shared_ptr<AppState> state,
                                                  moddb::LookupMode mode) {
    auto client = moddb_client(*state);
    if (!client) return Err{AppError(std::move(client).error())};
    auto environment = current_environment(*state);
    auto installed = mods_snapshot(*state);
    return run_blocking([client = client.value(), environment = std::move(environment),
                         installed = std::move(installed),
                         mode]() -> Result<moddb::ModDbStatus, AppError> {
        return moddb::installed_mods_status(*client, environment, installed, mode);
    });
}

// Works like moddb_status but for one mod id, so it needs no list of installed mods. The id is
// moved into the closure because the lookup runs later, outside this call's parameters.
Result<moddb::ModDbDetails, AppError> moddb_details(std::shared_ptr<AppState> state,
                                                    std::string mod_id, bool force) {
    auto client = moddb_client(*state);
    if (!client) return Err{AppError(std::move(client).error())};
    auto environment = current_environment(*state);
    return run_blocking([client = client.value(), environment = std::move(environment),
                         mod_id = std::move(mod_id),
                         force]() -> Result<moddb::ModDbDetails, AppError> {
        return moddb::mod_details(*client, environment, mod_id, force);
    });
}

// The params after state_param stand in the order of the handler's own parameters; change both
// together.
Command moddb_status_command() {
    return command("moddb_status",
                   " Mod DB data for every installed mod: latest version, update offers, page links.",
                   Runs::task, log::Level::Debug, state_param, arg<moddb::LookupMode>("mode"),
                   &moddb_status);
}

Command moddb_details_command() {
    return command("moddb_details",
                   " Full Mod DB info for one mod (all releases with changelogs), refreshed if stale.",
                   Runs::task, log::Level::Debug, state_param, arg<std::string>("mod_id"),
                   arg<bool>("force"), &moddb_details);
}

}  // namespace tovrin::app
