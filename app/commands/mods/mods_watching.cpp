#include "app/commands/mods/mods_watching.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/bridge/command_runtime.h"
#include "app/bridge/events.h"
#include "app/logging/log.h"
#include "app/state/environment_cache.h"
#include "app/watcher/mod_folder_changes.h"
#include "app/watcher/mods_watcher.h"

namespace tovrin::app {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view commands_target = "tovrin_app::commands";

// Whether the batch should reach the page, as far as the state can tell.
bool announce_with_state(AppState& state, const std::vector<fs::path>& paths,
                         const fs::path& data_folder) {
    const bool quiet = is_quiet_batch(paths, data_folder, state.watcher_quiet_until.copy(),
                                      std::chrono::steady_clock::now());
    // A long operation reports its own result; what it changes on the way is not news.
    if (!state.operation_lock.try_lock()) return false;
    state.operation_lock.unlock();
    return !quiet;
}

// Lets go of a reference to the state off the watcher's thread: when it is the last one, the
// state and with it this watcher end there, and a watcher cannot stop itself from its own thread.
void release_elsewhere(std::shared_ptr<AppState> state) {
    blocking_pool().post([state = std::move(state)]() mutable { state.reset(); });
}

}  // namespace

void on_mod_folder_change(const ModFolderWatch& watch, const WatchBatch& batch) {
    const std::vector<fs::path> paths = changed_paths(batch, watch.data_folder);
    if (paths.empty()) return;
    std::shared_ptr<AppState> state = watch.state.lock();
    const bool announce = !state || announce_with_state(*state, paths, watch.data_folder);
    if (state) release_elsewhere(std::move(state));
    if (announce) (void)emit_event(*watch.app, ModsChanged{});
}

void suppress_watcher(AppState& state) {
    state.watcher_quiet_until.replace(std::chrono::steady_clock::now() + kWatcherQuietWindow);
}

void watch_mod_folders(const std::shared_ptr<const AppHandle>& app,
                       const std::shared_ptr<AppState>& state) {
    const auto folder = data_folder(*state);
    if (!folder) return;
    const fs::path& data_dir = folder->data_dir;
    const auto search_paths =
        state->mods_cache.read([](const ModsCache& cache) { return cache.search_paths; });

    std::optional<ModsWatcher> replaced =
        state->mods_watcher.with([&](std::optional<ModsWatcher>& slot) {
            std::optional<ModsWatcher> previous;
            if (slot && watches_same_folders(*slot, search_paths, data_dir)) return previous;
            ModFolderWatch watch{app, state, data_dir};
            auto started = start_mods_watcher(search_paths, data_dir,
                                              [watch = std::move(watch)](const WatchBatch& batch) {
                                                  on_mod_folder_change(watch, batch);
                                              });
            previous = std::move(slot);
            slot.reset();
            if (started) {
                slot = std::move(*started);
            } else {
                log::warn(commands_target, "Could not watch mod folders: {}", started.error());
            }
            return previous;
        });
    // `replaced` stops its thread here, after the slot's lock is released and once the new
    // watcher already runs.
}

}  // namespace tovrin::app
