#include "app/logging/startup_logging.h"

#include "app/logging/crash_hook.h"
#include "app/logging/log_setup.h"
#include "core/platform/manager_dir.h"
#include "core/settings/settings_file.h"

namespace tovrin::app {

StartedLogging start_process_logging(const PlatformFolders& folders) {
    const ManagerDirLocation manager_dir = resolve_manager_dir(folders);
    const auto settings = load_settings(manager_dir.path);
    const bool detailed = settings.ok() && settings->verbose_logging;
    if (!log::init_logging(manager_dir.path, detailed)) {
        log::crash("the process-wide logger cannot be installed");
    }
    log::install_crash_hook();
    log::log_start_lines(manager_dir.path, detailed);
    return StartedLogging{manager_dir.path, detailed};
}

}  // namespace tovrin::app
