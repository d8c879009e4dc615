// The saved lists that launches are matched with, taken from the modlist store.

#include "app/commands/worlds/world_commands.h"
#include "app/state/environment_cache.h"
#include "core/modlists/apply/plan_apply.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/store/list_summaries.h"
#include "core/modlists/store/stored_list.h"

namespace tovrin::app {

worlds::MatchSource world_match_source(AppState& state) {
    const std::filesystem::path manager = manager_folder_path(state);
    worlds::MatchSource source;
    source.same_version = [](std::string_view used, std::string_view listed) {
        return modlists::same_version_text(used, listed);
    };
    for (const modlists::ModlistSummary& summary : modlists::list_stored_lists(manager)) {
        if (summary.kind == modlists::ModlistKind::Backup || summary.error) continue;
        auto loaded =
            modlists::load_stored_list(manager, summary.id, modlists::PackedContents::keep);
        if (!loaded) continue;  // a list that does not load takes no part, without a report
        worlds::MatchCandidate candidate{summary.id, summary.name, {}};
        for (const modlists::ModlistMod* entry : modlists::distinct_entries(loaded->list))
            candidate.entries.push_back({entry->modId, entry->version, entry->isActive});
        source.candidates.push_back(std::move(candidate));
    }
    return source;
}

}  // namespace tovrin::app
