/*
 * Gathers the player's standing with the store into one record. The settings, the identity and the
 * stored token's claims are looked at first, and signing in is tried last, only if they leave it
 * open. Failures met on the way become fields instead of ending the command.
 */
#include "app/commands/cloud/cloud_status_command.h"

#include "app/bridge/command_declaration.h"
#include "app/config/cloud_configuration.h"
#include "app/state/cloud_clients.h"
#include "app/state/environment_cache.h"
#include "core/cloud/auth/identity_file.h"

namespace tovrin::app {

Result<CloudStatus, AppError> cloud_status(AppState& state) {
    CloudStatus status;
    status.offline = current_environment(state).settings.offline_mode;
    const auto folder = manager_folder(state);
    status.hasIdentity = cloud::read_identity_file(folder / cloud::identity_file_name).has_value();
    // The backup is read only when the primary file yields no identity.
    if (!status.hasIdentity) {
        if (const auto backup = cloud_identity_backup_path(state))
            status.hasIdentity = cloud::read_identity_file(*backup).has_value();
    }
    if (auto player = read_player_identity(state))
        status.playerName = player->name;
    else
        status.playerProblem = cloud::cloud_error_text(player.error());
    status.legacyIdentity =
        cloud::read_token_claims(folder, cloud_configuration().previous_project_id);
    // Signing in needs an identity and a connection, and tells nothing new once the claims have
    // marked the identity as legacy.
    if (!status.hasIdentity || status.offline || status.legacyIdentity) return status;
    auto client = cloud_session(state);
    if (!client) return status;
    if (auto session = cloud::get_id_token(**client, false); !session) {
        // An identity that must be moved is reported as legacy, not as a sign-in problem, so at
        // most one of the two fields is set here.
        if (session.error().kind == cloud::CloudErrorKind::NeedsMove)
            status.legacyIdentity = true;
        else
            status.signInProblem = cloud::cloud_error_text(session.error());
    }
    return status;
}

Command cloud_status_command() {
    return command("cloud_status", "", Runs::task, log::Level::Debug, state_param, &cloud_status);
}

}  // namespace tovrin::app
