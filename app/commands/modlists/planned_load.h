// The part that previewing and applying a modlist share: the source loaded, the installed mods
// rescanned, the list planned against them, and the mods inside the game folder kept out of the
// removals (the game's own folder is never tidied by a list).
//
// Blocks on the file reads and the rescan (which takes refresh_lock for its run); takes no other
// lock. Failures are the texts the page is shown; nothing is changed by this step.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/modlists/modlist_source.h"
#include "app/state/app_state.h"
#include "app/state/environment_cache.h"
#include "core/modlists/apply/apply_plan.h"
#include "core/result.h"

namespace tovrin::app {

struct PlannedLoad {
    LoadedSource source;
    DataFolder folders;
    modlists::ApplyPlan plan;
};

Result<PlannedLoad, std::string> load_and_plan(AppState& state, const ModlistSource& source,
                                               modlists::LoadMode mode, bool configs_wanted);

// Drops from `plan.remove` every mod whose source lies inside the game folder (whole path
// components compared). Changes nothing without a game folder or a data folder.
void keep_game_folder_mods(AppState& state, modlists::ApplyPlan& plan);

// Whether `path` is `folder` or lies below it, comparing whole components of the normal forms.
bool lies_inside(const std::filesystem::path& folder, const std::filesystem::path& path);

}  // namespace tovrin::app
