// What a new modlist leaves out: the installed mods that are switched off (and not also switched
// on in another copy), and the picked config files of those mods. Shared by the save dialog's
// defaults and by saving. Pure functions; any thread.
#pragma once

#include <vector>

#include "app/commands/modlists/save_types.h"
#include "core/mods/installed_mod.h"

namespace tovrin::app {

// The switched-off mods with an id that is not the game's own and that no active copy shares
// (ASCII case ignored), the first copy of each id, named by their trimmed name (else the id),
// sorted stably by fully lower-cased name.
std::vector<DisabledMod> disabled_mod_list(const std::vector<mods::InstalledMod>& installed);

// False only when the choice names (untrimmed, ASCII case ignored) one of the disabled mods.
bool keeps_config_choice(const std::vector<DisabledMod>& disabled, const ConfigChoice& choice);

}  // namespace tovrin::app
