// The cloud side of the application state's online clients: the shared sign-in client of the
// current manager folder (kept in `cloud_slot`), the community store's cache folder, the player's
// identity from the game's clientsettings.json, and a database client for one command.
//
// Locks: cloud_slot is held while the client is looked up and, when needed, built (no request is
// made then), so concurrent callers wait and share one client. Nothing else is locked here.
// Failures are the texts shown to the player. Any thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/state/app_state.h"
#include "core/cloud/auth/auth_client.h"
#include "core/cloud/auth/player_identity.h"
#include "core/cloud/store/cloud_store.h"
#include "core/result.h"

namespace tovrin::app {

inline constexpr std::string_view cloud_commands_target = "tovrin_app::cloud_commands";

// The shared sign-in client; "Offline mode is on. Turn it off to use online modlists." in
// offline mode (the slot is left as it is).
Result<std::shared_ptr<cloud::AuthClient>, cloud::CloudError> cloud_session(AppState& state);

// Empties cloud_slot, so the next cloud_session builds a client for the identity then present.
void reset_cloud_client(AppState& state);

// The manager folder's "Temp Cache"/"Firebase Cache" (not created here).
std::filesystem::path cloud_cache_folder(AppState& state);

// The identity backup copy's path of this system.
std::optional<std::filesystem::path> cloud_identity_backup_path(const AppState& state);

// The options of every sign-in client: its log lines go to the application's log.
cloud::AuthClientOptions cloud_auth_options();

// cloud_session, then a database client over it with the current project and the cache folder.
Result<cloud::CloudStore, cloud::CloudError> open_cloud_store(AppState& state);

// The player's id and name: the data folder's error text, the clientsettings.json read error or
// the missing-id and missing-name messages.
Result<cloud::PlayerIdentity, cloud::CloudError> read_player_identity(AppState& state);

}  // namespace tovrin::app
