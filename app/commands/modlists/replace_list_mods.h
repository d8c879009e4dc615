// A saved list given new mods, keeping the config files of the mods that stay. Shared by the
// builder's save and the refresh from the installed mods. Pure; any thread.
#pragma once

#include <string>
#include <vector>

#include "core/modlists/format/modlist.h"

namespace tovrin::app {

// Keeps the `configurations` entries whose modId, ASCII-lower-cased, is one of `lower_ids`; an
// absent `configurations` stays absent. Then the list's mods are `entries`, its disabledEntries
// are gone, and includeModStatus and exclusive are true.
void replace_list_mods(modlists::Modlist& list, std::vector<modlists::ModlistMod> entries,
                       const std::vector<std::string>& lower_ids);

}  // namespace tovrin::app
