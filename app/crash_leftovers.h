// The start-up step that removes what a manager killed in the middle of an apply, an install, a
// backup or a download left behind (core/startup/crash_leftovers.h has the rules): the folders
// come from the environment of `state` (the mod folders outside the game folder as the mod scan
// finds them, the data-backup location, the manager folder, the data folder), each removed path
// is logged as the
// warning "Removed the leftover {path}" (target tovrin_app::state).
//
// start_crash_leftover_cleanup posts the work to the blocking pool and returns at once, so the
// window never waits for the disk; commands may run meanwhile, as nothing of a live writer is
// removed.
#pragma once

#include <memory>

#include "app/state/app_state.h"
#include "core/startup/crash_leftovers.h"

namespace tovrin::app {

CrashLeftoverFolders crash_leftover_folders(AppState& state);

// The clean-up itself, on the calling thread.
void remove_crash_leftovers_now(AppState& state);

void start_crash_leftover_cleanup(std::shared_ptr<AppState> state);

}  // namespace tovrin::app
