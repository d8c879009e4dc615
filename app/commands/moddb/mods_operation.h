// The start every command that changes the installed mods from the Mod DB shares (install_mod,
// update_mods, fix_dependencies): wait for the operation lock, refuse while the game runs, clear
// the update_cancel flag, then take the shared Mod DB client and a copy of the environment. The
// lock is held for as long as the returned value lives. Blocking; run from a command's task.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "app/state/app_state.h"
#include "core/environment/detected_environment.h"
#include "core/moddb/client.h"
#include "core/result.h"

namespace tovrin::app {

struct ModsOperation {
    std::unique_lock<OperationLock> hold;
    std::shared_ptr<moddb::ModDbClient> client;
    DetectedEnvironment environment;
};

// Fails with the running game's text or the client's error; the lock is then released.
Result<ModsOperation, std::string> begin_mods_operation(AppState& state);

}  // namespace tovrin::app
