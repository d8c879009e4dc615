/*
 * Flattens the stored lists' summaries into one vector of mod id and version pairs, in list order;
 * a pair named by two lists appears twice.
 */
#include "app/commands/moddb/stored_list_versions.h"

#include "app/state/environment_cache.h"
#include "core/modlists/store/list_summaries.h"

namespace tovrin::app {

std::vector<std::pair<std::string, std::string>> stored_list_versions(AppState& state) {
    std::vector<std::pair<std::string, std::string>> versions;
    for (const auto& summary : modlists::list_stored_lists(manager_folder(state))) {
        for (const auto& mod : summary.mods)
            if (mod.version) versions.emplace_back(mod.modId, *mod.version);
    }
    return versions;
}

}  // namespace tovrin::app
