/*
 * Builds the shared state and offers two small operations on it. Both copy what they need out of
 * its guard first and use the copy after the guard is released.
 */
#include "app/state/app_state.h"

#include <utility>

namespace tovrin::app {

// The probe sits behind a shared pointer to const, so a reader needs the lock only to copy the
// pointer, not while the probe runs.
AppState::AppState(PlatformFolders folders, cloud::CloudProjectConfig current_cloud_project,
                   cloud::CloudProjectConfig previous_cloud_project, GameProcessProbe probe)
    : platform_folders(std::move(folders)),
      cloud_project(std::move(current_cloud_project)),
      legacy_cloud_project(std::move(previous_cloud_project)),
      launch_cancel(std::make_shared<std::atomic<bool>>(false)),
      game_probe(std::make_shared<const GameProcessProbe>(std::move(probe))) {}

std::shared_ptr<AppState> make_app_state(PlatformFolders folders,
                                         cloud::CloudProjectConfig current_cloud_project,
                                         cloud::CloudProjectConfig previous_cloud_project,
                                         GameProcessProbe probe) {
    return std::make_shared<AppState>(std::move(folders), std::move(current_cloud_project),
                                      std::move(previous_cloud_project), std::move(probe));
}

std::vector<mods::InstalledMod> mods_snapshot(const AppState& state) {
    // The lambda returns by value, so the list is copied while the lock is held; a reference would
    // outlive the lock.
    return state.mods_cache.read([](const ModsCache& cache) { return cache.mods; });
}

void focus_main_window(AppState& state, const std::vector<std::string>& /*arguments*/,
                       const std::filesystem::path& /*working_folder*/) {
    // Copied out first, so a slow focuser holds up nobody who needs the hook.
    const MainWindowFocuser focuser = state.focus_main_window_hook.copy();
    if (focuser) focuser();
}

}  // namespace tovrin::app
