// AppState: the manager's one shared state, built once at start-up (or by the devtool's headless
// context) before any command runs, shared by reference with every command and the tasks they
// start, and never replaced, copied or rebuilt while the process lives.
//
// Each part has its own guard, and all change goes through those guards:
//   fixed at creation, read without a lock: platform_folders, cloud_project, legacy_cloud_project;
//   reader-writer locks (SharedLocked): environment_cache, mods_cache, game_probe;
//   mutual-exclusion locks (Locked): mods_watcher, moddb_slot, cloud_slot, watcher_quiet_until,
//     focus_main_window_hook;
//   locks without data: settings_lock and refresh_lock (blocking mutexes), operation_lock (held
//     for whole long operations, see operation_lock.h);
//   atomic flags: launch_cancel (shared, so a running launch keeps its own reference),
//     update_cancel, launch_in_progress, extract_cleanup_done.
// Lock order: settings_lock before environment_cache. The guards of the caches and slots are held
// only while a value is copied in or out (a slot also while its client is built); no other lock
// is taken meanwhile. refresh_lock is held across a whole rescan, switch or delete, settings_lock
// across a whole settings change (commit_settings.h), operation_lock across a long operation.
//
// The operations over the state live beside it: environment_cache.h (the cached environment and
// its accessors), commit_settings.h (the one way to change the settings), game_guard.h (refusing
// changes while the game runs) and the functions below.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/state/client_slots.h"
#include "app/state/guarded.h"
#include "app/state/mods_cache.h"
#include "app/state/operation_lock.h"
#include "app/watcher/mods_watcher.h"
#include "core/cloud/cloud_project_config.h"
#include "core/environment/detected_environment.h"
#include "core/platform/game_running.h"
#include "core/platform/platform_folders.h"

namespace tovrin::app {

// The cached environment, and the count of settings changes stored into it. A detection that
// started before a settings change was stored must not put its older settings back; it compares
// the count it saw at its start with the count at its store (environment_cache.cpp).
struct EnvironmentCache {
    std::optional<DetectedEnvironment> environment;
    std::uint64_t settings_generation = 0;
};

// Unminimises, shows and focuses the main window; installed by the desktop shell.
using MainWindowFocuser = std::function<void()>;

struct AppState {
    // Every cache and slot empty, every flag false, every lock free.
    AppState(PlatformFolders folders, cloud::CloudProjectConfig current_cloud_project,
             cloud::CloudProjectConfig previous_cloud_project,
             GameProcessProbe probe = find_running_game);
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    const PlatformFolders platform_folders;
    const cloud::CloudProjectConfig cloud_project;
    const cloud::CloudProjectConfig legacy_cloud_project;

    const std::shared_ptr<std::atomic<bool>> launch_cancel;
    SharedLocked<EnvironmentCache> environment_cache;
    SharedLocked<ModsCache> mods_cache;
    Locked<std::optional<ModsWatcher>> mods_watcher;
    Locked<ModDbSlot> moddb_slot;
    Locked<CloudSlot> cloud_slot;
    OperationLock operation_lock;
    Locked<std::optional<std::chrono::steady_clock::time_point>> watcher_quiet_until;
    SharedLocked<std::shared_ptr<const GameProcessProbe>> game_probe;
    std::mutex settings_lock;
    std::mutex refresh_lock;
    std::atomic<bool> update_cancel{false};
    std::atomic<bool> launch_in_progress{false};
    std::atomic<bool> extract_cleanup_done{false};
    Locked<MainWindowFocuser> focus_main_window_hook;
};

// The shared state over `folders` (start-up passes a new snapshot) and the two cloud projects,
// with the default game probe unless another is given.
std::shared_ptr<AppState> make_app_state(PlatformFolders folders,
                                         cloud::CloudProjectConfig current_cloud_project,
                                         cloud::CloudProjectConfig previous_cloud_project,
                                         GameProcessProbe probe = find_running_game);

// A copy of the installed mods of the last scan, taken under the read lock.
std::vector<mods::InstalledMod> mods_snapshot(const AppState& state);

// The single-instance callback: a second start of the manager brings the running main window
// forward. The second start's arguments and working folder are ignored. Does nothing while the
// shell has installed no focuser; the focuser runs with no lock held and logs nothing.
void focus_main_window(AppState& state, const std::vector<std::string>& arguments,
                       const std::filesystem::path& working_folder);

}  // namespace tovrin::app
