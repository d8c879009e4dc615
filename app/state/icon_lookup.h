// IconLookup: how whoever serves installed mods' icons asks for one by its icon key. The mods
// cache's icon store gives one (mods_cache_icons.h); the window's icon scheme and the devtool's
// page server answer icon addresses through one (app/shell/icon_protocol.h).
#pragma once

#include <functional>
#include <string_view>

#include "app/state/shared_icon_bytes.h"

namespace tovrin::app {

// The icon stored under exactly `key`, or null. Called on the serving thread; hands out shared
// bytes, so that a response keeps its icon alive while the store is replaced.
using IconLookup = std::function<SharedIconBytes(std::string_view key)>;

}  // namespace tovrin::app
