// The commands that change what the player has published: `publish_saved_modlist`,
// `edit_published_modlist` and `unpublish_modlist`. Thin: they read the player's identity, hand
// the flows of core/cloud/publish a way to open the database client, and turn cloud errors into
// AppError texts. No application lock is taken; the page runs one publishing action at a time.
#pragma once

#include <string>

#include "app/bridge/command.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/cloud/publish/details_edit.h"
#include "core/cloud/records/slot_info.h"
#include "core/modlists/store/modlist_summary.h"
#include "core/result.h"

namespace tovrin::app {

Result<modlists::ModlistSummary, AppError> publish_saved_modlist(AppState& state, std::string id);
Result<modlists::ModlistSummary, AppError> unpublish_modlist(AppState& state, std::string id);
Result<cloud::SlotInfo, AppError> edit_published_modlist(AppState& state,
                                                         cloud::EditPublishedRequest request);

Command publish_saved_modlist_command();
Command unpublish_modlist_command();
Command edit_published_modlist_command();

}  // namespace tovrin::app
