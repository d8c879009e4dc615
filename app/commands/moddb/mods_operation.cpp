/*
 * Opens an operation by taking the lock first, so the game check and the cancel reset happen only
 * after an earlier operation has ended.
 */
#include "app/commands/moddb/mods_operation.h"

#include "app/state/environment_cache.h"
#include "app/state/game_guard.h"
#include "app/state/moddb_client.h"

namespace tovrin::app {

Result<ModsOperation, std::string> begin_mods_operation(AppState& state) {
    std::unique_lock hold(state.operation_lock);
    if (auto free = ensure_game_not_running(state); !free) return Err{std::move(free).error()};
    state.update_cancel.store(false);
    auto client = moddb_client(state);
    if (!client) return Err{std::move(client).error()};
    // Moving hold into the result keeps the lock past this return.
    return ModsOperation{std::move(hold), std::move(client).value(), current_environment(state)};
}

}  // namespace tovrin::app
