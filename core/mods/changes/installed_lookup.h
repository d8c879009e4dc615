// Finding a mod of the last listing by the key the page sent back. The page names mods by their
// `key` (the full source path); a key that the listing no longer holds means the list on screen
// is stale.
//
// Pure functions over the caller's copy of the listing; any thread.
#pragma once

#include <string_view>
#include <vector>

#include "core/mods/installed_mod.h"

namespace tovrin::mods {

inline constexpr std::string_view kModNoLongerInstalled =
    "That mod is no longer installed. The list will refresh.";

// The first mod whose `key` equals `key` byte for byte (letter case counts); null when none does.
const InstalledMod* find_mod_by_key(const std::vector<InstalledMod>& installed,
                                    std::string_view key);

}  // namespace tovrin::mods
