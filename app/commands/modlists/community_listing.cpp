/*
 * Returns an empty listing for every state and reads nothing.
 */
#include "app/commands/modlists/community_listing.h"

namespace tovrin::app {

std::vector<CommunityListingEntry> cloud_store_for_identity(AppState& /*state*/) { return {}; }

}  // namespace tovrin::app
