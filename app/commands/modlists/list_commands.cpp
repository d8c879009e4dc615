/*
 * Lists the stored modlists and moves chosen ones to the system trash. Both commands answer with
 * the full set of summaries, and a deletion gathers them after its last move, so the result shows
 * what is left.
 */
#include <utility>

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_runtime.h"
#include "app/commands/modlists/modlist_commands.h"
#include "app/commands/modlists/modlist_summaries.h"
#include "app/commands/mods/mods_cache_refresh.h"
#include "app/state/environment_cache.h"
#include "core/modlists/store/list_summaries.h"
#include "core/mods/changes/trash.h"

namespace tovrin::app {

Result<Summaries, AppError> list_modlists(std::shared_ptr<AppState> state) {
    // The lambda takes over the shared pointer, which keeps the state alive while the scan and the
    // summaries run.
    return run_blocking([state = std::move(state)]() -> Result<Summaries, AppError> {
        // A list is only known to be in effect against a scan; a failed scan leaves it unknown.
        if (mods_snapshot(*state).empty()) (void)refresh_mods_cache(*state);
        return completed_summaries(*state);
    });
}

Result<Summaries, AppError> delete_modlists(std::shared_ptr<AppState> state,
                                            std::vector<std::string> ids) {
    const auto manager = manager_folder_path(*state);
    // Ids are handled in order and the first failure ends the call; files moved before it stay in
    // the trash.
    for (const auto& id : ids) {
        auto resolved = modlists::resolve_list_id(manager, id);
        if (!resolved) return Err{AppError(resolved.error())};
        std::error_code error;
        // A file that is already gone counts as deleted. If the same id comes twice and still
        // resolves, the second pass finds no file and moves on.
        if (!std::filesystem::is_regular_file(resolved->path, error)) continue;
        if (auto trashed = mods::move_to_trash(resolved->path); !trashed)
            return Err{AppError(trashed.error())};
    }
    return completed_summaries(*state);
}

Command list_modlists_command() {
    return command("list_modlists", "", Runs::task, log::Level::Debug, state_param, &list_modlists);
}

Command delete_modlists_command() {
    return command("delete_modlists", " Moves modlists, backups or groups to the system trash.",
                   Runs::task, log::Level::Info, state_param, arg<std::vector<std::string>>("ids"),
                   &delete_modlists);
}

}  // namespace tovrin::app
