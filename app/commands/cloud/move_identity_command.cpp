/*
 * Guards the identity move with checks that change nothing, then runs it under the operation lock.
 * Each refusal returns its own text before the lock is taken, so a refused call neither waits for
 * another operation nor drops the cached client.
 */
#include "app/commands/cloud/move_identity_command.h"

#include <mutex>

#include "app/bridge/command_declaration.h"
#include "app/config/cloud_configuration.h"
#include "app/state/cloud_clients.h"
#include "app/state/environment_cache.h"

namespace tovrin::app {

Result<cloud::MigrationReport, AppError> move_cloud_identity(AppState& state) {
    const auto environment = current_environment(state);
    if (environment.settings.offline_mode)
        return Err{AppError(cloud::cloud_error_text(cloud::CloudError::offline()))};
    const auto folder = std::filesystem::path(environment.manager_dir.path);
    // Readable token claims for the previous project are the sign that there is still an identity
    // to move; without them the call ends here.
    if (!cloud::read_token_claims(folder, cloud_configuration().previous_project_id))
        return Err{AppError("Your account is already moved.")};
    auto player = read_player_identity(state);
    if (!player) return Err{AppError(cloud::cloud_error_text(player.error()))};

    std::lock_guard operation(state.operation_lock);
    reset_cloud_client(state);
    // Filled by position: the legacy project stands before the current one.
    cloud::MigrationSetup setup{folder,
                                cloud_identity_backup_path(state),
                                state.legacy_cloud_project,
                                state.cloud_project,
                                cloud_cache_folder(state),
                                cloud_auth_options().log};
    auto report = cloud::move_identity(setup, *player);
    // Runs before the report is checked, so a failed move drops the client as well.
    reset_cloud_client(state);
    if (!report) return Err{AppError(cloud::cloud_error_text(report.error()))};
    return std::move(report).value();
}

Command move_cloud_identity_command() {
    return command("move_cloud_identity", "", Runs::task, log::Level::Info, state_param,
                   &move_cloud_identity);
}

}  // namespace tovrin::app
