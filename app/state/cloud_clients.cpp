/*
 * Hands out the online clients and the player's identity. cloud_session is the gate: it refuses in
 * offline mode, then returns the client in cloud_slot or builds one, and open_cloud_store goes
 * through it, so the same refusal applies there. Errors of the lower layers are passed on or
 * wrapped as CloudError.
 */
#include "app/state/cloud_clients.h"

#include "app/logging/log.h"
#include "app/state/environment_cache.h"
#include "core/clientsettings/client_settings.h"
#include "core/fsutil.h"

namespace tovrin::app {

cloud::AuthClientOptions cloud_auth_options() {
    cloud::AuthClientOptions options;
    // The text goes in as an argument to "{}", so braces inside it are not read as format fields.
    // Levels other than Warn are logged as info.
    options.log = [](cloud::AuthLogLevel level, const std::string& text) {
        if (level == cloud::AuthLogLevel::Warn)
            log::warn(cloud::auth_log_target, "{}", text);
        else
            log::info(cloud::auth_log_target, "{}", text);
    };
    return options;
}

std::optional<std::filesystem::path> cloud_identity_backup_path(const AppState& state) {
    return cloud::identity_backup_path(state.platform_folders);
}

Result<std::shared_ptr<cloud::AuthClient>, cloud::CloudError> cloud_session(AppState& state) {
    // Taken before the slot is locked, so the two guards are not nested; the offline flag and the
    // folder come from the same copy.
    const auto environment = current_environment(state);
    if (environment.settings.offline_mode) return Err{cloud::CloudError::offline()};
    const auto folder = std::filesystem::path(environment.manager_dir.path);
    return state.cloud_slot.with(
        [&](CloudSlot& slot) -> Result<std::shared_ptr<cloud::AuthClient>, cloud::CloudError> {
            // Only the folder is compared. A changed identity in the same folder goes unnoticed
            // here, which is why reset_cloud_client exists.
            if (slot && same_path(slot->manager_dir, folder)) return slot->client;
            auto client = cloud::new_auth_client(folder, cloud_identity_backup_path(state),
                                                 state.cloud_project, cloud_auth_options());
            // A failed build leaves the slot as it was, so the next call tries again.
            if (!client) return Err{std::move(client).error()};
            // The slot copies the shared pointer before the next line moves it out to the caller;
            // the order matters.
            slot = ClientSlotEntry<cloud::AuthClient>{folder, *client};
            return std::move(client).value();
        });
}

void reset_cloud_client(AppState& state) { state.cloud_slot.replace(std::nullopt); }

std::filesystem::path cloud_cache_folder(AppState& state) {
    return manager_folder(state) / "Temp Cache" / "Firebase Cache";
}

Result<cloud::CloudStore, cloud::CloudError> open_cloud_store(AppState& state) {
    auto client = cloud_session(state);
    if (!client) return Err{std::move(client).error()};
    // The store is made anew on each call; only the sign-in client beneath it is shared.
    return cloud::new_cloud_store(std::move(client).value(), state.cloud_project,
                                  cloud_cache_folder(state));
}

Result<cloud::PlayerIdentity, cloud::CloudError> read_player_identity(AppState& state) {
    auto folder = data_folder(state);
    if (!folder) return Err{cloud::CloudError::message(std::move(folder).error())};
    auto settings = read_client_settings(folder->data_dir);
    if (!settings) return Err{cloud::CloudError::message(error_message(settings.error()))};
    return cloud::player_identity_from(*settings);
}

}  // namespace tovrin::app
