// The community listing as last cached (the public modlists with their current revisions), which
// the modlist summaries compare followed lists with. Read without any network request.
//
// The community store is not read in this build yet: until its client fills this in, the listing
// is empty, so no followed list shows an update or a deleted source. Never fails; any thread;
// takes no lock.
#pragma once

#include <string>
#include <vector>

#include "app/state/app_state.h"
#include "core/json/json.h"

namespace tovrin::app {

struct CommunityListingEntry {
    std::string registryId;
    json::Json revision;  // a number when the record carries a usable one
};

std::vector<CommunityListingEntry> cloud_store_for_identity(AppState& state);

}  // namespace tovrin::app
