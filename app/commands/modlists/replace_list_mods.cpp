/*
 * Swaps a list's mods in place and drops the configs whose mod is not among the new ones.
 */
#include "app/commands/modlists/replace_list_mods.h"

#include <algorithm>

#include "core/text/ascii.h"

namespace tovrin::app {

void replace_list_mods(modlists::Modlist& list, std::vector<modlists::ModlistMod> entries,
                       const std::vector<std::string>& lower_ids) {
    if (list.configurations) {
        std::erase_if(*list.configurations, [&](const modlists::ModlistConfig& config) {
            // A config without a modId is looked up as empty text, which goes unless lower_ids
            // holds that too.
            const std::string id = ascii_lowercase(config.modId.value_or(""));
            return std::find(lower_ids.begin(), lower_ids.end(), id) == lower_ids.end();
        });
    }
    list.mods = std::move(entries);
    list.disabledEntries.reset();
    list.includeModStatus = true;
    list.exclusive = true;
}

}  // namespace tovrin::app
