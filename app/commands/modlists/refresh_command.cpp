/*
 * Rewrites a saved modlist so that it holds the mods enabled now. The stored list is loaded and
 * checked first, a fresh list is built from the mods snapshot, and its entries are put into the
 * stored one by replace_list_mods. The result goes back under the same id, and the reply is a
 * summary taken after the write.
 */
#include <utility>

#include "app/bridge/command_declaration.h"
#include "app/commands/modlists/replace_list_mods.h"
#include "app/commands/modlists/modlist_commands.h"
#include "app/commands/modlists/modlist_summaries.h"
#include "app/state/environment_cache.h"
#include "core/modlists/apply/plan_apply.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/store/list_files.h"
#include "core/modlists/store/list_summaries.h"
#include "core/modlists/store/stored_list.h"

namespace tovrin::app {

namespace {

// Works on its own copy of the snapshot, so the caller's mods are not filtered.
std::vector<mods::InstalledMod> enabled_mods(std::vector<mods::InstalledMod> installed) {
    std::erase_if(installed, [](const mods::InstalledMod& mod) { return !mod.isActive; });
    return installed;
}

}  // namespace

Result<modlists::ModlistSummary, AppError> update_modlist_mods(std::shared_ptr<AppState> state,
                                                               std::string id) {
    const auto manager = manager_folder_path(*state);
    auto stored = modlists::load_stored_list(manager, id);
    if (!stored) return Err{AppError(stored.error())};
    if (stored->kind != modlists::ModlistKind::Modlist)
        return Err{AppError("Only saved modlists can be updated with your mods.")};
    // A followed list is refused before anything is built, so its stored file stays as it is.
    if (stored->list.onlineSubscription) return Err{AppError("Stop following this modlist first.")};

    // Texts and configs are passed empty because just the mods and includeModVersions are taken
    // from this list; the rest stays with the stored one.
    const auto built =
        modlists::modlist_from_installed_mods(enabled_mods(mods_snapshot(*state)), {}, {});
    const auto lower_ids = modlists::distinct_lower_ids(built);
    // Stops here so that a saved list is not emptied when every mod is switched off.
    if (lower_ids.empty()) return Err{AppError("No mods are enabled.")};
    std::vector<modlists::ModlistMod> entries;
    for (const auto* entry : modlists::distinct_entries(built)) entries.push_back(*entry);

    auto& list = stored->list;
    replace_list_mods(list, std::move(entries), lower_ids);
    list.includeModVersions = built.includeModVersions;
    // Without a detected game version the list keeps the one it had.
    if (auto game_version = current_environment(*state).game_version)
        list.gameVersion = game_version;
    if (auto written = modlists::overwrite_saved_modlist(manager, id, list); !written)
        return Err{AppError(written.error())};
    auto summary = completed_summary(*state, manager, id);
    if (!summary) return Err{AppError(summary.error())};
    return std::move(summary).value();
}

Command update_modlist_mods_command() {
    return command("update_modlist_mods",
                   " Replaces a saved modlist's mods with the current enabled mods and their "
                   "versions.\n The name, description, icon and configs for retained mods stay.",
                   Runs::task, log::Level::Info, state_param, arg<std::string>("id"),
                   &update_modlist_mods);
}

}  // namespace tovrin::app
