// The commands that read the detected environment: `get_environment` answers the cached one
// (detecting it first when the cache is empty), `refresh_environment` detects again. Neither
// fails; detection's problems travel as warnings inside the environment. Each call runs as a task
// of its own and takes only the environment cache's lock (environment_cache.h).
#pragma once

#include "app/bridge/command.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/result.h"

namespace tovrin::app {

Result<DetectedEnvironment, AppError> get_environment(AppState& state);
Result<DetectedEnvironment, AppError> refresh_environment(AppState& state);

Command get_environment_command();
Command refresh_environment_command();

}  // namespace tovrin::app
