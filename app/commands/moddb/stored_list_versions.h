// The mod versions the stored lists (modlists, automatic backups, groups) name, which the size
// limit of the mod library keeps. The modlist store fills this in; until it exists here no
// stored list names any version. Blocking on file work; takes no lock.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/state/app_state.h"

namespace tovrin::app {

std::vector<std::pair<std::string, std::string>> stored_list_versions(AppState& state);

}  // namespace tovrin::app
