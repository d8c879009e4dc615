// The player's five publishing slots in the store (/owners/{playerKey}, /users/{playerKey}) and
// the one write that fills a slot: the slot, the owner mark, the registry record and the summary
// record in one multi-location update, applied by the database all or nothing.
//
// Every function makes requests through the given store and blocks on them; any thread; no state
// of its own. Failures are CloudError values whose messages the commands show.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cloud/auth/player_identity.h"
#include "core/cloud/records/slot_info.h"
#include "core/cloud/store/cloud_store.h"
#include "core/json/json.h"
#include "core/result.h"

namespace tovrin::cloud {

// Makes sure the player's slots belong to this installation (claiming /owners/{playerKey} when
// it holds no owner yet) and gives the object at /users/{playerKey}, empty when there is none.
Result<json::Json, CloudError> claim_player_slots(const CloudStore& store,
                                                  const PlayerIdentity& player);

// The occupied slots, "slot1" to "slot5" in order, after claiming them.
Result<std::vector<SlotWithContent>, CloudError> read_player_slots(const CloudStore& store,
                                                                   const PlayerIdentity& player);
Result<std::vector<SlotInfo>, CloudError> read_slot_infos(const CloudStore& store,
                                                          const PlayerIdentity& player);

// The registry id a slot record holds: its trimmed text `registryId` when that is one database
// key; none otherwise, so a damaged id never becomes part of a path.
std::optional<std::string> slot_registry_id(const json::Json& record);

struct PublishRequest {
    std::string slot;
    std::optional<std::string> expected_registry_id;  // the id the caller believes is there
    json::Json content;                               // a modlist as a JSON object
};

struct PublishResult {
    std::string registry_id;
    std::string slot;
    double revision = 1;
};

// Writes `request.content` into its slot. Without an expected id the slot must be empty (or hold
// a value that is no slot record) and gets a new registry id; with one the slot must still hold it. The revision rises only when the mods,
// configurations, `exclusive` or `disabledEntries` changed.
Result<PublishResult, CloudError> publish_to_slot(const CloudStore& store,
                                                  const PlayerIdentity& player,
                                                  const PublishRequest& request);

// "The online modlists of player …": names the identity file, the player id and this
// installation's user id, in that order.
std::string owner_conflict_message(std::string_view player_id, std::string_view user_id);

}  // namespace tovrin::cloud
