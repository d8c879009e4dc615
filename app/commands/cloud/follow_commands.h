// `save_online_copy`, `sync_subscription` and `unsubscribe`: taking a public modlist in as a
// saved modlist (optionally followed), replacing a followed copy with the online list, and
// ending the follow. The follower mark in the store is best effort: its failures are logged
// (following) or dropped (unfollowing), never the command's error. No application lock; two
// commands on one saved list write its file one after the other.
#pragma once

#include <string>

#include "app/bridge/command.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/cloud/follow/online_modlist.h"
#include "core/modlists/store/modlist_summary.h"
#include "core/result.h"

namespace tovrin::app {

// One published modlist read with this state's database client (refused in offline mode); also
// the online source of loading a modlist. The error is the text shown to the player.
Result<cloud::OnlineCopy, std::string> read_online_modlist(AppState& state,
                                                          std::string_view registry_id);

Result<modlists::ModlistSummary, AppError> save_online_copy(AppState& state, std::string registryId,
                                                            bool follow);
Result<modlists::ModlistSummary, AppError> sync_subscription(AppState& state, std::string id);
Result<modlists::ModlistSummary, AppError> unsubscribe(AppState& state, std::string id);

Command save_online_copy_command();
Command sync_subscription_command();
Command unsubscribe_command();

}  // namespace tovrin::app
