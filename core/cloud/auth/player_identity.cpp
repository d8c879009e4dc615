/*
 * Takes the player's id and name from the client settings and makes the id a database key;
 * settings that lack both report only the missing id, as the first failed lookup returns at once.
 */
#include "core/cloud/auth/player_identity.h"

#include "core/cloud/store/cloud_keys.h"

namespace tovrin::cloud {

Result<PlayerIdentity, CloudError> player_identity_from(const ClientSettings& settings) {
    auto uid = client_string_setting(settings, "playeruid");
    if (!uid) return Err{CloudError::message("No player ID yet. Start the game once first.")};
    auto name = client_string_setting(settings, "playername");
    if (!name) return Err{CloudError::message("No player name yet. Set one in the game first.")};
    return PlayerIdentity{std::move(*uid), std::move(*name)};
}

std::string player_key(const PlayerIdentity& player) { return sanitize_cloud_key(player.uid); }

}  // namespace tovrin::cloud
