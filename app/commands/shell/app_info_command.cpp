/*
 * Answers the page with the manager's name and version, taken from the package information of the
 * application handle; the application state is not used.
 */
#include "app/bridge/command_declaration.h"
#include "app/commands/shell/shell_commands.h"

namespace tovrin::app {

AppInfo app_info(const AppHandle& app) {
    return AppInfo{app.package().name, app.package().version};
}

Command app_info_command() {
    return command("app_info", " App name and version for the title bar and About box.",
                   Runs::quick, log::Level::Debug, app_param, &app_info);
}

}  // namespace tovrin::app
