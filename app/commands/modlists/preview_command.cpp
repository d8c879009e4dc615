/*
 * Computes what loading a modlist would do, as a reply the page can show. load_and_plan does the
 * loading and planning; preview_blocking then reads the name, counts, flags and config paths off
 * the result and moves the plan itself into the reply. The command runs that through run_blocking,
 * and the helper's text errors become AppError in the outer layer.
 */
#include <utility>

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_runtime.h"
#include "app/commands/modlists/modlist_commands.h"
#include "app/commands/modlists/modlist_summaries.h"
#include "app/commands/modlists/planned_load.h"
#include "app/state/moddb_client.h"
#include "core/modlists/apply/plan_apply.h"
#include "core/modlists/configs/config_targets.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/store/shared_files.h"

namespace tovrin::app {

namespace {

Result<ModlistPreview, std::string> preview_blocking(AppState& state, const ModlistSource& source,
                                                     modlists::LoadMode mode) {
    auto planned = load_and_plan(state, source, mode, true);
    if (!planned) return Err{std::move(planned).error()};
    auto client = moddb_client(state);
    if (!client) return Err{std::move(client).error()};
    const auto& list = planned->source.list;

    ModlistPreview preview;
    preview.name = modlists::trimmed_text(list.name).value_or("Modlist");
    preview.kind = planned->source.kind;
    // Counted over distinct_entries, not over the raw mods, so the number follows the same entries
    // the other modlist commands work with.
    preview.modCount = static_cast<std::uint32_t>(modlists::distinct_entries(list).size());
    preview.hasVersions = modlists::has_versions(list);
    preview.hasStatus = modlists::carries_states(list);
    for (const auto& target : modlists::config_target_paths(planned->plan.configs))
        preview.configFiles.push_back(modlists::relative_path_text(target));
    const auto sources = count_release_sources(planned->plan, client.value()->library_folder());
    preview.fromLibrary = sources.from_library;
    preview.toDownload = sources.to_download;
    // These moves come last: `list` refers into planned->source, and the config paths and source
    // counts above still read planned->plan.
    preview.conflicts = std::move(planned->source.conflicts);
    preview.plan = std::move(planned->plan);
    return preview;
}

}  // namespace

Result<ModlistPreview, AppError> preview_modlist(std::shared_ptr<AppState> state,
                                                 ModlistSource source, modlists::LoadMode mode) {
    // The lambda owns the state pointer and the source, because preview_blocking takes both by
    // reference and they must live until it has finished.
    return run_blocking([state = std::move(state), source = std::move(source),
                         mode]() -> Result<ModlistPreview, AppError> {
        auto preview = preview_blocking(*state, source, mode);
        if (!preview) return Err{AppError(std::move(preview).error())};
        return std::move(preview).value();
    });
}

Command preview_modlist_command() {
    return command("preview_modlist",
                   " Works out what loading a modlist would change, without changing anything.",
                   Runs::task, log::Level::Debug, state_param, arg<ModlistSource>("source"),
                   arg<modlists::LoadMode>("mode"), &preview_modlist);
}

}  // namespace tovrin::app
