/*
 * Hands the page the whole detected environment, settings included, either as cached or after a
 * new detection. A refresh returns what it found, so the page needs no second call to
 * get_environment.
 */
#include "app/commands/environment/environment_commands.h"

#include "app/bridge/command_declaration.h"
#include "app/state/environment_cache.h"

namespace tovrin::app {

Result<DetectedEnvironment, AppError> get_environment(AppState& state) {
    return current_environment(state);
}

Result<DetectedEnvironment, AppError> refresh_environment(AppState& state) {
    return reload_environment(state);
}

Command get_environment_command() {
    return command("get_environment",
                   " Returns the detected folders and game version (cached after the first call).",
                   Runs::task, log::Level::Debug, state_param, &get_environment);
}

Command refresh_environment_command() {
    return command("refresh_environment",
                   " Runs detection again, e.g. after the user installs the game.", Runs::task,
                   log::Level::Info, state_param, &refresh_environment);
}

}  // namespace tovrin::app
