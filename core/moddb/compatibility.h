// Whether a Mod DB release supports the game version the player targets, and a stored Mod DB
// record turned into a ModDbInfo for the target of the moment. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/environment/detected_environment.h"
#include "core/json/json.h"
#include "core/moddb/model.h"

namespace tovrin::moddb {

// The game version the Mod DB writes for "no game version": a release whose tags are only this
// one is untagged, and it is no game version a player can pick.
inline constexpr std::string_view untagged_game_version = "0.0.0";

// A release's tags as the manager judges them: empty when they hold only "0.0.0", else as given.
std::vector<std::string> release_game_versions(std::vector<std::string> tags);

// True when one of the release's game-version tags matches `target`: equal ignoring ASCII case,
// equal once normalised, a prefix of the target's numbers (tag 1.21, target 1.21.3), or, unless
// `exact`, the same major and minor version. No target, or a target without digits, matches
// every release.
bool release_supports_version(const std::vector<std::string>& game_versions,
                              const std::optional<std::string>& target, bool exact);

// A stored mod record (the Mod DB's `mod` object, or null for a mod it does not know) as a
// ModDbInfo for the target that `environment`'s settings and detected game version give;
// nothing for a null record.
std::optional<ModDbInfo> release_for_target_game(const json::Json& record_data, double fetched_ms,
                                                 std::string_view mod_id,
                                                 const DetectedEnvironment& environment,
                                                 std::string_view base_address);

}  // namespace tovrin::moddb
