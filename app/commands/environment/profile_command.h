// `change_profile`: switch to a game profile (creating it when the name is new), rename one or
// delete one (core/profiles/profile_change.h). The whole change runs inside commit_settings, so
// profile changes never interleave with other settings changes, and the settings are saved even
// when the change is refused (a refused rename has stored the active profile's live values).
// The reply is then, in this order of precedence: the save error's text; the refusal; or, after
// the installed-mods cache was emptied (under its own write lock, with settings_lock released),
// the environment. A switch to another profile or a rename of the active one detects again.
// Does not ask whether the game is running.
#pragma once

#include "app/bridge/command.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/profiles/profile_change.h"
#include "core/result.h"

namespace tovrin::app {

Result<DetectedEnvironment, AppError> change_profile(AppState& state, ProfileChange change);

Command change_profile_command();

}  // namespace tovrin::app
