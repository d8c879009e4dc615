// Logging as start-up sets it up, shared by the manager's start-up and the devtool's `call`, so
// that a headless run leaves the same lines in the same log file as the window would.
//
// From the platform folders it resolves the manager folder, reads the settings file only to learn
// `verboseLogging` (a settings file that does not load counts as off; the settings are dropped
// again), starts the process-wide logger in that folder with the filter chosen once from that
// flag, installs the crash hook and writes the start lines. Changing `verboseLogging` later does
// not change the running process's filter.
//
// Call once, on the main thread, before anything else logs; later calls change nothing but still
// write the start lines. Stops the process (through the crash hook's `crash`) only when the
// logger cannot be installed at all.
#pragma once

#include <filesystem>

#include "core/platform/platform_folders.h"

namespace tovrin::app {

struct StartedLogging {
    std::filesystem::path manager_dir;  // where the log folder is
    bool detailed_logging = false;
};

StartedLogging start_process_logging(const PlatformFolders& folders);

}  // namespace tovrin::app
