// `move_cloud_identity`: moves this installation's identity from the previous cloud project to the
// current one and publishes the player's old slots there again (core/cloud/migrate). Checks
// offline mode, the identity's project and the player first; then holds operation_lock for the
// rest, and drops the cached sign-in client before and after, so other cloud commands sign in
// again with whatever identity is then present.
#pragma once

#include "app/bridge/command.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/cloud/migrate/migrate.h"
#include "core/result.h"

namespace tovrin::app {

Result<cloud::MigrationReport, AppError> move_cloud_identity(AppState& state);

Command move_cloud_identity_command();

}  // namespace tovrin::app
