/*
 * Rescans the mods on the blocking pool, then has the folder watcher follow the search paths which
 * that scan has just put in the cache.
 */
#include <memory>
#include <utility>

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_runtime.h"
#include "app/commands/mods/mods_cache_refresh.h"
#include "app/commands/mods/mods_commands.h"
#include "app/commands/mods/as_app_error.h"
#include "app/commands/mods/mods_watching.h"

namespace tovrin::app {

Result<mods::ModListText, AppError> list_mods(std::shared_ptr<const AppHandle> app,
                                              std::shared_ptr<AppState> state) {
    // The lambda copies the pointer instead of moving it, because the watcher step below still
    // needs the state.
    auto listed =
        run_blocking([state] { return as_app_error(list_mods_text_blocking(*state)); });
    if (!listed) return listed;
    watch_mod_folders(app, state);
    return listed;
}

Command list_mods_command() {
    return command("list_mods", " Scans the mod folders and returns the installed mods.",
                   Runs::task, log::Level::Debug, app_param, state_param, &list_mods);
}

}  // namespace tovrin::app
