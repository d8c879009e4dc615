// Keeping the page's list of installed mods in step with changes the manager did not make: the
// watcher of the mod folders in the application state's watcher slot, made and replaced by
// watch_mod_folders, and its handler on_mod_folder_change, which sends "mods-changed".
//
// The handler holds back what comes from the manager's own work: a batch that touches only
// "clientsettings.json" while the quiet deadline set by suppress_watcher (after a switch of mods
// saved the file) has not passed, and every batch that arrives while a long operation holds the
// operation_lock (dropped, not kept for later). Errors of the watcher and of the emit are ignored.
//
// Threads and locks: watch_mod_folders runs in a command's task; it copies the search paths under
// the cache's read lock, then holds the watcher slot's lock while it compares the folders and
// makes a new watcher (the replaced one is stopped after the slot's lock is released). The
// handler runs on the watcher's own thread; it reads the quiet deadline under its lock and only
// tries the operation_lock, never waiting for it. The handler reaches the state through a weak
// reference, so the state owns its watcher without a cycle; the handler never lets the state end
// on the watcher's own thread (that would stop the watcher from inside its handler).
#pragma once

#include <filesystem>
#include <memory>

#include "app/bridge/command_context.h"
#include "app/state/app_state.h"
#include "app/watcher/debounced_watcher.h"

namespace tovrin::app {

// What the handler of one watcher holds: the way to the page, the state, and the data folder as
// it was when the watcher was made.
struct ModFolderWatch {
    std::shared_ptr<const AppHandle> app;
    std::weak_ptr<AppState> state;
    std::filesystem::path data_folder;
};

// Makes sure a watcher runs on the current folders: nothing happens without a data folder; a
// running watcher of the same existing search folders is kept; otherwise a new one replaces it
// (the warning "Could not watch mod folders: {}" under `tovrin_app::commands` and an empty slot
// when it cannot be made). Never fails.
void watch_mod_folders(const std::shared_ptr<const AppHandle>& app,
                       const std::shared_ptr<AppState>& state);

// Opens the quiet window: for the next 2 seconds a batch touching only "clientsettings.json"
// raises no event.
void suppress_watcher(AppState& state);

// The handler of one batch: sends "mods-changed" unless the batch holds no relevant path, is
// quiet, or arrives while the operation_lock is held. When the state is gone, sends it anyway.
void on_mod_folder_change(const ModFolderWatch& watch, const WatchBatch& batch);

}  // namespace tovrin::app
