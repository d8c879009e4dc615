/*
 * Loads the source, rescans the installed mods and plans the change, then takes mods inside the
 * game folder out of the planned removals. The first step that fails ends the run with its error
 * text.
 */
#include "app/commands/modlists/planned_load.h"

#include <algorithm>
#include <utility>

#include "app/commands/mods/mods_cache_refresh.h"
#include "core/modlists/apply/plan_apply.h"

namespace tovrin::app {

namespace fs = std::filesystem;

bool lies_inside(const fs::path& folder, const fs::path& path) {
    auto base = folder.lexically_normal();
    // A trailing slash leaves an empty last part that would match nothing: "/games/vs/" becomes
    // "/games/vs". A bare root is left alone.
    if (base.has_relative_path() && base.filename().empty()) base = base.parent_path();
    const auto full = path.lexically_normal();
    auto p = full.begin();
    // Comparing whole parts keeps "/games/vs2" outside "/games/vs". The folder itself counts as
    // inside, and links are not resolved.
    for (const auto& part : base) {
        if (p == full.end() || part != *p) return false;
        ++p;
    }
    return true;
}

void keep_game_folder_mods(AppState& state, modlists::ApplyPlan& plan) {
    const auto folders = data_folder(state);
    if (!folders || !folders->game_dir) return;
    const auto installed = mods_snapshot(state);
    std::erase_if(plan.remove, [&](const modlists::PlannedModRef& removal) {
        return std::any_of(installed.begin(), installed.end(), [&](const mods::InstalledMod& mod) {
            return mod.key == removal.key && lies_inside(*folders->game_dir, mod.sourcePath);
        });
    });
}

Result<PlannedLoad, std::string> load_and_plan(AppState& state, const ModlistSource& source,
                                               modlists::LoadMode mode, bool configs_wanted) {
    auto loaded = load_modlist_source(state, source);
    if (!loaded) return Err{std::move(loaded).error()};
    auto folders = data_folder(state);
    if (!folders) return Err{std::move(folders).error()};
    // Must come before the snapshot, so the plan is made from what the rescan found.
    if (auto scanned = refresh_mods_cache(state); !scanned) return Err{std::move(scanned).error()};
    auto plan = modlists::plan_apply(loaded->list, mods_snapshot(state), mode, configs_wanted);
    keep_game_folder_mods(state, plan);
    return PlannedLoad{std::move(loaded).value(), std::move(folders).value(), std::move(plan)};
}

}  // namespace tovrin::app
