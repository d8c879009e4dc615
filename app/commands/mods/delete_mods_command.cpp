/*
 * Moves the mods named by their keys to the system trash and answers with a freshly scanned list.
 * The command hands its state and keys to the blocking pool, where the steps run in order: game
 * check, backup, trash, rescan. An error from the game check or the trash step ends the run there,
 * while the backup's result is ignored.
 */
#include <memory>
#include <mutex>
#include <utility>

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_runtime.h"
#include "app/logging/log.h"
#include "app/commands/mods/mods_cache_refresh.h"
#include "app/commands/mods/mods_commands.h"
#include "app/commands/mods/as_app_error.h"
#include "app/commands/modlists/mods_backup.h"
#include "app/state/game_guard.h"
#include "core/mods/changes/delete_mods.h"

namespace tovrin::app {

namespace {

constexpr std::string_view commands_target = "tovrin_app::commands";

// The moves, under refresh_lock so that no rescan, switch or other deletion interleaves. Only
// the folders of the cached scan count as mod folders.
StatusOf<std::string> trash_mods(AppState& state, const std::vector<std::string>& keys) {
    const std::lock_guard refreshing(state.refresh_lock);
    const ModsCache cached = state.mods_cache.read([](const ModsCache& cache) {
        // Icons and record texts stay empty in this copy, as the deletion is given only the
        // records and search paths. The cache is read just for the copy, so its own lock is not
        // held while files are moved.
        return ModsCache{cache.mods, cache.search_paths, {}, {}, cache.scanned};
    });
    return mods::delete_mods(cached.mods, keys, cached.search_paths, [](const std::string& line) {
        log::info(commands_target, "{}", line);
    });
}

}  // namespace

Result<mods::ModList, std::string> delete_mods_blocking(AppState& state,
                                                        const std::vector<std::string>& keys) {
    if (auto free = ensure_game_not_running(state); !free) return Err{std::move(free).error()};
    (void)save_mods_backup(state, "ModsDeleted");
    // A failure returns before the rescan, so the cache keeps its earlier scan until the next
    // refresh.
    if (auto trashed = trash_mods(state, keys); !trashed) return Err{std::move(trashed).error()};
    return list_mods_blocking(state);
}

Result<mods::ModList, AppError> delete_mods(std::shared_ptr<AppState> state,
                                            std::vector<std::string> keys) {
    return run_blocking([state = std::move(state), keys = std::move(keys)] {
        return as_app_error(delete_mods_blocking(*state, keys));
    });
}

Command delete_mods_command() {
    return command("delete_mods", " Moves mods to the system trash, then rescans.", Runs::task,
                   log::Level::Info, state_param, arg<std::vector<std::string>>("keys"),
                   &delete_mods);
}

}  // namespace tovrin::app
