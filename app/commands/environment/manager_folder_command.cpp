/*
 * Works out the current and the wanted manager folder, has a blocking task move one to the other
 * while operation_lock is held, and turns the outcome into the command's reply. Two results come
 * back nested: the outer one tells whether the blocking work ended with a result, the inner one
 * whether the move itself succeeded.
 */
#include "app/commands/environment/manager_folder_command.h"

#include <filesystem>
#include <mutex>

#include <fmt/format.h>

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_runtime.h"
#include "app/state/environment_cache.h"

namespace tovrin::app {

Result<ManagerFolderMove, AppError> move_manager_folder(AppState& state,
                                                        std::optional<std::string> parent) {
    const std::filesystem::path old_folder = manager_folder(state);
    const std::filesystem::path new_folder = chosen_manager_folder(parent, state.platform_folders);

    std::unique_lock operation(state.operation_lock);
    // The task captures copies of both paths and of the platform folders, so it reads nothing from
    // `state` while it runs.
    auto finished = run_blocking([old_folder, new_folder, folders = state.platform_folders] {
        return move_manager_folder_task(old_folder, new_folder, folders);
    });
    operation.unlock();

    if (!finished.ok()) return Err{std::move(finished).error()};
    auto moved = std::move(finished).value();
    // Only the move's own error gets the prefix; the outer one above passes through unchanged.
    if (!moved.ok()) {
        return Err{AppError(fmt::format("The folder wasn't moved: {}", moved.error().text()))};
    }
    return std::move(moved).value();
}

Command move_manager_folder_command() {
    return command("move_manager_folder",
                   " Moves the manager's settings and cache folder into `<parent>/Tovrin`, or "
                   "back to\n the default location when `parent` is `None`. Restart the app "
                   "afterwards (`restart_app`).",
                   Runs::task, log::Level::Info, state_param,
                   path_arg<std::optional<std::string>>("parent"), &move_manager_folder);
}

}  // namespace tovrin::app
