// `install_mod` and `update_mods`.

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_runtime.h"
#include "app/bridge/events.h"
#include "app/commands/moddb/moddb_commands.h"
#include "app/commands/moddb/mods_operation.h"
#include "app/commands/moddb/release_fetch.h"
#include "app/commands/modlists/mods_backup.h"
#include "app/commands/mods/as_app_error.h"
#include "app/commands/mods/mods_cache_refresh.h"
#include "app/commands/mods/mods_watching.h"
#include "app/logging/log.h"
#include "app/state/game_guard.h"
#include "core/text/echo.h"

namespace tovrin::app {

namespace {

// Not only shown but also compared: run_update_request recognises a cancelled download by this
// exact text, so changing it here alone breaks that match.
constexpr std::string_view cancelled_text = "Cancelled.";

// Takes the shared pointers, not plain references as update_mods_blocking does, because
// watch_mod_folders needs them.
Result<mods::ModList, std::string> install_mod_blocking(
    const std::shared_ptr<const AppHandle>& app_handle, const std::shared_ptr<AppState>& state_ptr,
    const std::string& mod_id, const std::optional<std::string>& version) {
    const AppHandle& app = *app_handle;
    AppState& state = *state_ptr;
    auto operation = begin_mods_operation(state);
    if (!operation) return Err{std::move(operation).error()};
    // The progress key is built from the mod id, so `somelib` reports under "install:somelib". A
    // refusal by begin_mods_operation comes before this and sends no progress event.
    const std::string key = "install:" + mod_id;
    const FetchContext context{app, state, *operation->client, operation->environment};
    auto installed = install_release(context, key, mod_id, version);
    if (!installed) {
        emit_update_progress(app, key, UpdateStage::Failed, std::nullopt, installed.error());
        return Err{std::move(installed).error()};
    }
    // Sent once the release is installed, before the rescan. If the rescan then fails, the call
    // returns an error although the page has already seen Done.
    emit_update_progress(app, key, UpdateStage::Done, std::nullopt, std::nullopt);
    if (auto refreshed = refresh_mods_cache(state); !refreshed)
        return Err{std::move(refreshed).error()};
    watch_mod_folders(app_handle, state_ptr);
    enforce_mod_cache_limit(state, *operation->client, operation->environment);
    return cached_mod_list(state);
}

// For a request that fails before its mod is found: id and name stay empty and both versions
// unset, so the key alone ties the outcome to its request.
UpdateOutcome failed_before_mod(const std::string& key, const std::string& text) {
    return UpdateOutcome{key, "", "", false, std::nullopt, std::nullopt, text};
}

// One request of a run; a request skipped by a cancel adds no outcome.
void run_update_request(const FetchContext& context, const UpdateRequest& request,
                        UpdateReport& report) {
    const AppHandle& app = context.app;
    AppState& state = context.state;
    // Sends only the event. Adding an outcome is left to each branch, because a request skipped by
    // a cancel must not have one.
    auto fail = [&](const std::string& text) {
        emit_update_progress(app, request.key, UpdateStage::Failed, std::nullopt, text);
    };
    // After a cancel the caller's loop still visits the remaining requests, and each ends here
    // with a Failed event, so none stays shown as queued.
    if (state.update_cancel.load()) {
        report.cancelled = true;
        fail(std::string(cancelled_text));
        return;
    }
    // Asked again for each request, since the game can be started during a long run. Only this
    // request fails; the next one asks anew.
    if (auto free = ensure_game_not_running(state); !free) {
        fail(free.error());
        report.outcomes.push_back(failed_before_mod(request.key, free.error()));
        return;
    }
    auto mod = find_installed_mod(state, request.key);
    if (!mod) {
        fail(mod.error());
        report.outcomes.push_back(failed_before_mod(request.key, mod.error()));
        return;
    }
    auto updated = update_installed_mod(context, *mod, request.version);
    if (updated) {
        emit_update_progress(app, request.key, UpdateStage::Done, std::nullopt, std::nullopt);
        // `mod` was read before the update, so its version is the old one and *updated the new
        // one.
        report.outcomes.push_back(
            {request.key, mod->modId, mod->name, true, mod->version, *updated, std::nullopt});
        return;
    }
    log::warn("tovrin_app::moddb", "Updating {} failed: {}", echoed(mod->modId),
              echoed(updated.error()));
    fail(updated.error());
    // A cancel that hits a running update marks the report too, but unlike a skipped request this
    // one also keeps an outcome, as it had begun.
    if (updated.error() == cancelled_text) report.cancelled = true;
    report.outcomes.push_back(
        {request.key, mod->modId, mod->name, false, mod->version, std::nullopt, updated.error()});
}

Result<UpdateReport, std::string> update_mods_blocking(const AppHandle& app, AppState& state,
                                                       const std::vector<UpdateRequest>& requests) {
    auto operation = begin_mods_operation(state);
    if (!operation) return Err{std::move(operation).error()};
    // An empty request list changes no mod and so needs no backup. A backup that fails doesn't
    // stop the updates.
    if (!requests.empty()) (void)save_mods_backup(state, "ModsUpdated");
    // All requests are announced before the first one starts, so the page can show the whole queue
    // at once.
    for (const auto& request : requests)
        emit_update_progress(app, request.key, UpdateStage::Queued, std::nullopt, std::nullopt);

    UpdateReport report;
    const FetchContext context{app, state, *operation->client, operation->environment};
    for (const auto& request : requests) run_update_request(context, request, report);

    std::size_t done = 0;
    // Counts against the outcomes, not the requests. With five requests and a cancel after two
    // successes, the log reads "2 of 2 done, cancelled", because the three skipped ones left no
    // outcome.
    for (const auto& outcome : report.outcomes) done += outcome.ok ? 1 : 0;
    log::info("tovrin_app::moddb", "Mod updates finished: {} of {} done{}", done,
              report.outcomes.size(), report.cancelled ? ", cancelled" : "");
    // Runs after failures and cancels as well, since earlier requests may already have changed the
    // mod folders.
    if (auto refreshed = refresh_mods_cache(state); !refreshed)
        return Err{std::move(refreshed).error()};
    enforce_mod_cache_limit(state, *operation->client, operation->environment);
    auto list = cached_mod_list(state);
    if (!list) return Err{std::move(list).error()};
    report.list = std::move(*list);
    return report;
}

}  // namespace

Result<mods::ModList, AppError> install_mod(std::shared_ptr<const AppHandle> app,
                                            std::shared_ptr<AppState> state, std::string mod_id,
                                            std::optional<std::string> version) {
    return run_blocking([app, state, mod_id = std::move(mod_id), version = std::move(version)] {
        return as_app_error(install_mod_blocking(app, state, mod_id, version));
    });
}

Result<UpdateReport, AppError> update_mods(std::shared_ptr<const AppHandle> app,
                                           std::shared_ptr<AppState> state,
                                           std::vector<UpdateRequest> requests) {
    // The task owns the requests and a share of both app and state, so the references passed on
    // stay valid until it ends.
    return run_blocking([app, state, requests = std::move(requests)] {
        return as_app_error(update_mods_blocking(*app, *state, requests));
    });
}

Command update_mods_command() {
    return command("update_mods",
                   " Updates (or rolls back) installed mods, one after another. Emits "
                   "`UpdateProgress`.",
                   Runs::task, log::Level::Info, app_param, state_param,
                   arg<std::vector<UpdateRequest>>("requests"), &update_mods);
}

Command install_mod_command() {
    return command("install_mod",
                   " Installs a mod from the Mod DB into the data folder's Mods folder. `version` "
                   "null = the\n newest release compatible with the target game version.",
                   Runs::task, log::Level::Info, app_param, state_param,
                   arg<std::string>("mod_id"), arg<std::optional<std::string>>("version"),
                   &install_mod);
}

}  // namespace tovrin::app
