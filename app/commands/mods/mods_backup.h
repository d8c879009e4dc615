// The backup modlist that deleting mods (and fixing dependencies) saves of the installed mods as
// cached, before anything is moved, so the set can be loaded back as a modlist later.
//
// This is the modlists module's operation; the installed-mods commands only call it. It never
// fails its caller: a failure is logged by the modlists module and the caller goes on. Blocks on
// file work; takes only the cache's read lock, to copy the mods.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/state/app_state.h"

namespace tovrin::app {

// Saves the cached mods as an automatic backup modlist tagged with `reason` ("ModsDeleted",
// "ModsUpdated"), with no configuration files; the backup's identifier, or nothing when nothing
// was saved (no cached mods, a failure, or no modlist store in this build).
std::optional<std::string> save_mods_backup(AppState& state, std::string_view reason);

}  // namespace tovrin::app
