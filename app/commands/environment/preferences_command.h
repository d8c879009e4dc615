// `update_more_preferences`: the theme, detailed logging and data-folder backup preferences,
// changed by a patch (core/preferences/more_preferences.h). The patch is checked before any lock
// ("Unknown theme." before "That folder doesn't exist."; a refusal changes nothing), then applied
// through commit_settings, which always patches the cached environment (no patched value is part
// of the detection key) and rewrites the settings file even for an empty patch.
//
// Only stores `verboseLogging`: the running logger keeps the filter start-up chose.
#pragma once

#include "app/bridge/command.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/preferences/more_preferences.h"
#include "core/result.h"

namespace tovrin::app {

Result<DetectedEnvironment, AppError> update_more_preferences(AppState& state,
                                                              MorePreferences patch);

Command update_more_preferences_command();

}  // namespace tovrin::app
