/*
 * Answers the builder's two requests: which version to offer for each mod, and saving the
 * builder's mods as a stored modlist. Both take offers from the same lookup helper, so a mod saved
 * without a version is filled by the rule that the offers follow. A save first checks the request
 * and the list to overwrite, then looks up versions, builds the entries, writes one list and
 * returns its summary. Errors up to that write leave the stored lists as they were.
 */
#include <algorithm>
#include <utility>

#include "app/bridge/command_declaration.h"
#include "app/commands/modlists/builder_entries.h"
#include "app/commands/modlists/modlist_commands.h"
#include "app/commands/modlists/modlist_summaries.h"
#include "app/commands/modlists/replace_list_mods.h"
#include "app/state/environment_cache.h"
#include "app/state/moddb_client.h"
#include "core/moddb/lookup.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/store/list_files.h"
#include "core/modlists/store/list_summaries.h"
#include "core/modlists/store/stored_list.h"
#include "core/text/white_space.h"

namespace tovrin::app {

namespace {

// The offers for `mod_ids` from the Mod DB lookup (fresh records reused; its errors leave ids
// without a record).
Result<std::vector<BuilderVersion>, AppError> offers_for(AppState& state,
                                                         const std::vector<std::string>& mod_ids) {
    auto client = moddb_client(state);
    if (!client) return Err{AppError(std::move(client).error())};
    // Blanks around a typed id are no part of it: looked up untrimmed, the id would be "not on
    // the Mod DB" and that answer would replace the real mod's cache record.
    std::vector<std::string> trimmed;
    for (const auto& id : mod_ids) trimmed.emplace_back(trim_white_space(id));
    const auto lookup = moddb::lookup_mods(*client.value(), trimmed, false);
    // The ids go in as typed, because each offer carries its id as asked and built_modlist_entries
    // searches by that spelling. For " carry " the lookup asks for "carry", while the offer still
    // says " carry ".
    return builder_version_entries(mod_ids, lookup.records, current_environment(state),
                                   client.value()->base_address());
}

// One entry without a version makes this false, and the list is then saved with includeModVersions
// off. An empty vector gives true.
bool every_entry_has_version(const std::vector<modlists::ModlistMod>& entries) {
    return std::all_of(entries.begin(), entries.end(),
                       [](const modlists::ModlistMod& entry) { return entry.version.has_value(); });
}

// distinct_lower_ids takes a whole Modlist, so the entries are copied into a temporary one and the
// caller's vector stays intact.
std::vector<std::string> lower_ids_of(const std::vector<modlists::ModlistMod>& entries) {
    modlists::Modlist list;
    list.mods = entries;
    return modlists::distinct_lower_ids(list);
}

}  // namespace

Result<std::vector<BuilderVersion>, AppError> builder_versions(std::shared_ptr<AppState> state,
                                                               std::vector<std::string> mod_ids) {
    return offers_for(*state, mod_ids);
}

Result<modlists::ModlistSummary, AppError> save_built_modlist(std::shared_ptr<AppState> state,
                                                              SaveBuiltModlistRequest request) {
    if (request.mods.empty()) return Err{AppError("Add some mods first.")};
    const auto manager = manager_folder_path(*state);
    std::optional<modlists::StoredList> stored;
    // An id means overwriting. The whole list is loaded so that what the builder doesn't send can
    // be kept, and each refusal here comes before the Mod DB lookup.
    if (request.id) {
        auto loaded = modlists::load_stored_list(manager, *request.id);
        if (!loaded) return Err{AppError(loaded.error())};
        if (loaded->kind != modlists::ModlistKind::Modlist)
            return Err{AppError("Only saved modlists can be changed here.")};
        if (loaded->list.onlineSubscription)
            return Err{AppError("Stop following this modlist first.")};
        stored = std::move(loaded).value();
    }
    const std::string name(trim_white_space(request.name));
    // Only a new list needs a name; with an id the requested name is ignored.
    if (!stored && name.empty()) return Err{AppError("Give it a name.")};

    // Only mods without a usable version are looked up: of the versions "1.2", none and "  ", the
    // last two are collected. When every mod has its own, offers_for isn't called, so a failing
    // Mod DB client can't stop the save at this step.
    std::vector<std::string> unversioned;
    for (const auto& mod : request.mods) {
        if (!mod.version || is_blank(*mod.version)) unversioned.push_back(mod.modId);
    }
    std::vector<BuilderVersion> offers;
    if (!unversioned.empty()) {
        auto looked_up = offers_for(*state, unversioned);
        if (!looked_up) return Err{std::move(looked_up).error()};
        offers = std::move(looked_up).value();
    }
    auto entries = built_modlist_entries(request.mods, offers);
    const bool versioned = every_entry_has_version(entries);
    const auto game_version = current_environment(*state).game_version;

    std::string id;
    if (stored) {
        auto& list = stored->list;
        // Must come before the next statement, which moves the entries away and leaves the vector
        // with unspecified contents.
        const auto lower_ids = lower_ids_of(entries);
        replace_list_mods(list, std::move(entries), lower_ids);
        list.includeModVersions = versioned;
        // Without a detected game version the stored one stays. A new list has nothing to keep and
        // takes the value as it is.
        if (game_version) list.gameVersion = game_version;
        if (auto written = modlists::overwrite_saved_modlist(manager, *request.id, list); !written)
            return Err{AppError(written.error())};
        id = *request.id;
    } else {
        modlists::Modlist list;
        list.name = name;
        list.gameVersion = game_version;
        list.mods = std::move(entries);
        list.includeModStatus = true;
        list.includeModVersions = versioned;
        list.exclusive = true;
        auto saved =
            modlists::save_list_file(manager, modlists::ModlistKind::Modlist, name, list, false);
        if (!saved) return Err{AppError(saved.error())};
        // The id comes from the store rather than from the name, and the summary below is looked
        // up by it.
        id = saved.value();
    }
    // The list is already written at this point, so an error here concerns the summary alone and
    // the saved list stays.
    auto summary = completed_summary(*state, manager, id);
    if (!summary) return Err{AppError(summary.error())};
    return std::move(summary).value();
}

Command builder_versions_command() {
    return command("builder_versions",
                   " The newest compatible version of each mod, for mods dropped into the modlist "
                   "builder.",
                   Runs::task, log::Level::Debug, state_param,
                   arg<std::vector<std::string>>("mod_ids"), &builder_versions);
}

Command save_built_modlist_command() {
    return command("save_built_modlist",
                   " Saves the modlist builder's mods, as a new modlist or over a saved one. Mods "
                   "without a\n version get the newest compatible one. A saved list keeps its "
                   "name, description, icon and\n the configs of mods it still has.",
                   Runs::task, log::Level::Info, state_param,
                   arg<SaveBuiltModlistRequest>("request"), &save_built_modlist);
}

}  // namespace tovrin::app
