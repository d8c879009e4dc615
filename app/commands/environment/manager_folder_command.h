// `move_manager_folder`: moves the manager folder into `parent` (as "tovrin" on Linux, "Tovrin"
// elsewhere), or back to the default place when `parent` is null or blank
// (core/manager_move/manager_folder_move.h). The page restarts the manager afterwards; until
// then the running manager, its cached environment and its settings keep naming the old folder.
//
// The move holds operation_lock for the whole copy, which runs on the blocking pool, so no other
// long operation runs meanwhile; it does not take settings_lock. A core error fails the call with
// "The folder wasn't moved: {}" around its text; blocking work that ends without a result fails
// with the pool's own text.
#pragma once

#include <optional>
#include <string>

#include "app/bridge/command.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/manager_move/manager_folder_move.h"
#include "core/result.h"

namespace tovrin::app {

Result<ManagerFolderMove, AppError> move_manager_folder(AppState& state,
                                                        std::optional<std::string> parent);

Command move_manager_folder_command();

}  // namespace tovrin::app
