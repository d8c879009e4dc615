/*
 * Wraps the mods cache in a lookup function that shares ownership of the application state,
 * keeping it alive as long as the function.
 */
#include "app/state/mods_cache_icons.h"

#include <string>
#include <string_view>
#include <utility>

#include "app/state/app_state.h"

namespace tovrin::app {

IconLookup mods_cache_icons(std::shared_ptr<AppState> state) {
    return [state = std::move(state)](std::string_view key) {
        if (!state) return SharedIconBytes{};
        return state->mods_cache.read([key](const ModsCache& cache) {
            // The map's default comparison takes only std::string, so the view is copied into one
            // for the search.
            const auto it = cache.icons.find(std::string(key));
            return it == cache.icons.end() ? SharedIconBytes{} : it->second;
        });
    };
}

}  // namespace tovrin::app
