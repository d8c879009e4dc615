// The icon lookup over the last mods scan: the icon stored under a key in the mods cache of the
// application state, read under that cache's read lock. The window's icon scheme and the
// devtool's page server answer icon addresses through it. Any thread.
#pragma once

#include <memory>

#include "app/state/icon_lookup.h"

namespace tovrin::app {

struct AppState;

IconLookup mods_cache_icons(std::shared_ptr<AppState> state);

}  // namespace tovrin::app
