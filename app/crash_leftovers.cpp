/*
 * Gathers the folders of an application state, hands them to the core clean-up and logs one
 * warning for each path that it reports as removed. The posted start and the direct call share one
 * function, so both work on the same folders.
 */
#include "app/crash_leftovers.h"

#include "app/bridge/command_runtime.h"
#include "app/commands/mods/mods_cache_refresh.h"
#include "app/commands/worlds/data_backup_commands.h"
#include "app/logging/log.h"
#include "app/state/environment_cache.h"
#include "core/clientsettings/client_settings.h"
#include "core/fsutil.h"
#include "core/mods/search_paths.h"

namespace tovrin::app {

namespace fs = std::filesystem;

namespace {

// The folders the mod scan reads; the data folder's "Mods" alone while clientsettings.json,
// which may add others, cannot be read.
std::vector<fs::path> mod_folders(AppState& state) {
    // Without a data folder the list is empty.
    auto folder = data_folder(state);
    if (!folder) return {};
    auto settings = read_client_settings(folder->data_dir);
    if (!settings) return {folder->data_dir / "Mods"};
    return folders_to_clean(mods::build_mod_search_paths(*settings, folder->game_dir),
                            folder->game_dir);
}

}  // namespace

CrashLeftoverFolders crash_leftover_folders(AppState& state) {
    auto data = data_folder(state);
    // The values are positional, so their order has to match CrashLeftoverFolders; a missing data
    // folder becomes nullopt.
    return {mod_folders(state), data_backups_folder(state), manager_folder_path(state),
            data ? std::optional<fs::path>(data->data_dir) : std::nullopt};
}

void remove_crash_leftovers_now(AppState& state) {
    for (const fs::path& removed : remove_crash_leftovers(crash_leftover_folders(state)))
        log::warn(state_target, "Removed the leftover {}", path_text(removed));
}

void start_crash_leftover_cleanup(std::shared_ptr<AppState> state) {
    // The task owns a share of the state, which keeps it alive until the work has run.
    blocking_pool().post([state = std::move(state)] { remove_crash_leftovers_now(*state); });
}

}  // namespace tovrin::app
