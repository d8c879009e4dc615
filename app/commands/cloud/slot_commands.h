// `my_cloud_slots` and `acknowledge_subscriber_notices`: the player's five slots with the saved
// modlists brought in line with them, and the clearing of new-follower notices. Thin: identity,
// database client and the log target go to core/cloud/publish. No application lock is taken.
#pragma once

#include <string>
#include <vector>

#include "app/bridge/command.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/cloud/publish/my_slots.h"
#include "core/result.h"

namespace tovrin::app {

Result<cloud::CloudSlots, AppError> my_cloud_slots(AppState& state);
Result<Ok, AppError> acknowledge_subscriber_notices(AppState& state,
                                                    std::vector<std::string> registryIds);

Command my_cloud_slots_command();
Command acknowledge_subscriber_notices_command();

}  // namespace tovrin::app
