/*
 * Asks the state's game probe for a running game and turns a find into a refusal.
 */
#include "app/state/game_guard.h"

#include <memory>

#include "app/logging/log.h"
#include "app/state/environment_cache.h"

namespace tovrin::app {

StatusOf<std::string> ensure_game_not_running(AppState& state) {
    const std::shared_ptr<const GameProcessProbe> probe = state.game_probe.copy();
    // A null pointer and an empty probe both count as no game found, and the call succeeds.
    const std::optional<RunningGame> game = probe && *probe ? (*probe)() : std::nullopt;
    if (!game) return ok_status;
    log::info(state_target, "Blocked a change because the game is running ({} pid {})", game->name,
              game->id);
    return Err{std::string(game_running_text)};
}

}  // namespace tovrin::app
