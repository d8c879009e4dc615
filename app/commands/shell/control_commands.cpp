// `restart_app`, `cancel_launch` and `cancel_updates`: each one request to the shell or one
// atomic store, answered at once.
#include "app/bridge/command_declaration.h"
#include "app/restart.h"
#include "app/commands/shell/shell_commands.h"

namespace tovrin::app {

// request_restart is given no argument and its outcome is not looked at, so the page cannot learn
// from this command whether a restart follows.
void restart_app() { request_restart(); }

// The flag is reached through a pointer, unlike update_cancel, so launch_cancel must point at one
// before this can run. Raising a raised flag changes nothing.
void cancel_launch(AppState& state) { state.launch_cancel->store(true); }

void cancel_updates(AppState& state) { state.update_cancel.store(true); }

Command cancel_launch_command() {
    return command("cancel_launch",
                   " Stops a launch that is still getting ready (backups). Too late once the game "
                   "is starting.",
                   Runs::quick, log::Level::Debug, state_param, &cancel_launch);
}

// Declared at Info, where the two cancel commands use Debug. restart_app has no parameters, so
// none are listed before it.
Command restart_app_command() {
    return command("restart_app", " Restarts the manager (after moving its folder).", Runs::quick,
                   log::Level::Info, &restart_app);
}

Command cancel_updates_command() {
    return command("cancel_updates", " Stops queued updates after the current download chunk.",
                   Runs::quick, log::Level::Debug, state_param, &cancel_updates);
}

}  // namespace tovrin::app
