/*
 * Switches mods on or off by key in the client settings, then returns a newly scanned list. The
 * work runs on the blocking pool: the game check comes first, then the switch under refresh_lock,
 * then the rescan. An error at one step skips the steps after it.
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
#include "app/commands/mods/mods_watching.h"
#include "app/state/environment_cache.h"
#include "app/state/game_guard.h"
#include "core/mods/changes/switch_mods.h"

namespace tovrin::app {

namespace {

constexpr std::string_view commands_target = "tovrin_app::commands";

// The switch itself, under refresh_lock so that no rescan, switch or deletion interleaves.
StatusOf<std::string> switch_mods(AppState& state, const std::vector<std::string>& keys,
                                  bool active) {
    const std::lock_guard refreshing(state.refresh_lock);
    auto folder = data_folder(state);
    if (!folder) return Err{std::move(folder).error()};
    // The snapshot and the save share one hold of refresh_lock, so no refresh can replace the
    // cached mods between them. The constant "{}" format keeps braces inside a logged line from
    // being read as placeholders.
    auto switched = mods::set_mods_active(
        folder->data_dir, mods_snapshot(state), keys, active,
        [](const std::string& line) { log::info(commands_target, "{}", line); });
    if (!switched) return Err{std::move(switched).error()};
    // Our own rewrite of clientsettings.json is not news for the page.
    if (switched->saved) suppress_watcher(state);
    return ok_status;
}

}  // namespace

Result<mods::ModList, std::string> set_mods_active_blocking(AppState& state,
                                                            const std::vector<std::string>& keys,
                                                            bool active) {
    if (auto free = ensure_game_not_running(state); !free) return Err{std::move(free).error()};
    if (auto switched = switch_mods(state, keys, active); !switched)
        return Err{std::move(switched).error()};
    // The rescan stays outside switch_mods because refresh_mods_cache takes refresh_lock itself;
    // the guard in switch_mods has released it by now. The quiet window, when one was opened, is
    // already running during this scan.
    return list_mods_blocking(state);
}

Result<mods::ModList, AppError> set_mods_active(std::shared_ptr<AppState> state,
                                                std::vector<std::string> keys, bool active) {
    return run_blocking([state = std::move(state), keys = std::move(keys), active] {
        return as_app_error(set_mods_active_blocking(*state, keys, active));
    });
}

Command set_mods_active_command() {
    return command("set_mods_active",
                   " Enables or disables mods (by key) in clientsettings.json, then rescans.",
                   Runs::task, log::Level::Info, state_param, arg<std::vector<std::string>>("keys"),
                   arg<bool>("active"), &set_mods_active);
}

}  // namespace tovrin::app
