// The mod versions the stored lists (modlists, automatic backups, groups) name, which the size
// limit of the mod library keeps: each entry of each list's summary that has a version, as it
// stands. Blocking on file work; takes no lock.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/state/app_state.h"

namespace tovrin::app {

std::vector<std::pair<std::string, std::string>> stored_list_versions(AppState& state);

}  // namespace tovrin::app
