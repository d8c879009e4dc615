/*
 * Pairs the names and page-facing descriptions of the self-update commands with the functions that
 * run them, and gathers both declarations into the list returned for registration.
 */
#include "app/commands/updater/update_commands.h"

#include "app/bridge/command_declaration.h"

namespace tovrin::app {

Command manager_update_command() {
    // The markers after the log level stand in the order of the function's parameters, here the
    // handle and then the state.
    return command("manager_update",
                   " A newer Tovrin on GitHub, if there is one. Quietly `None` in offline mode or\n"
                   " when GitHub can't be reached (an update check must never get in the way).",
                   Runs::task, log::Level::Debug, app_param, state_param, &manager_update);
}

Command install_manager_update_command() {
    // No state marker here, because the function takes the application handle alone.
    return command("install_manager_update",
                   " Downloads and installs the update found by [`manager_update`], then restarts "
                   "the app.",
                   Runs::task, log::Level::Info, app_param, &install_manager_update);
}

std::vector<Command> updater_commands() {
    return {manager_update_command(), install_manager_update_command()};
}

}  // namespace tovrin::app
