// PlayerIdentity: the player's id and name as the game keeps them in clientsettings.json
// ("playeruid", "playername"); the player id, made one database key, is the key of the player's
// publishing slots. Pure functions; any thread.
#pragma once

#include <string>

#include "core/clientsettings/client_settings.h"
#include "core/cloud/store/cloud_error.h"
#include "core/result.h"

namespace tovrin::cloud {

struct PlayerIdentity {
    std::string uid;
    std::string name;
};

// Both values trimmed and non-empty: "No player ID yet. Start the game once first." (tested
// first), "No player name yet. Set one in the game first.".
Result<PlayerIdentity, CloudError> player_identity_from(const ClientSettings& settings);

// sanitize_cloud_key of the player id.
std::string player_key(const PlayerIdentity& player);

}  // namespace tovrin::cloud
