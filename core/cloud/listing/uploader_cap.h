// The cap on how many lists of one uploader the community listing shows: as many as a player
// has publishing slots, so that no one account fills the listing, whatever it wrote.
//
// A pure function over the listing; any thread.
#pragma once

#include <cstddef>
#include <vector>

#include "core/cloud/records/slot_info.h"
#include "core/cloud/registry_entry.h"

namespace tovrin::cloud {

inline constexpr std::size_t lists_per_uploader = slot_names.size();

// Keeps the first `lists_per_uploader` entries of each uploader, in the listing's order (newest
// first, so a player's current lists stay and older leftovers go), and every other entry in
// place. An uploader is the entry's `uploaderId`; entries without one (published before it was
// recorded, which the store no longer takes) count by their uploader name ignoring ASCII case,
// apart from those with an id; an entry with neither counts alone.
void keep_lists_per_uploader(std::vector<RegistryEntry>& entries);

}  // namespace tovrin::cloud
