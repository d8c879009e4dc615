/*
 * Repairs the dependencies of one installed mod by repeating three steps: plan, act, rescan. Each
 * pass takes a plan from the mods cache, drops the actions tried earlier and runs the rest through
 * a FixRun, which collects success lines and failures. A plan is only as fresh as the last
 * refresh_mods_cache, so a rescan has to come before each new plan. The plan made after the loop
 * decides which leftover needs are reported beside the collected failures.
 */
#include "app/commands/moddb/deps_commands.h"

#include <mutex>
#include <set>

#include <fmt/format.h>

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_runtime.h"
#include "app/bridge/events.h"
#include "app/commands/moddb/mod_cache.h"
#include "app/commands/moddb/mods_operation.h"
#include "app/commands/moddb/release_fetch.h"
#include "app/commands/modlists/mods_backup.h"
#include "app/commands/mods/as_app_error.h"
#include "app/commands/mods/mods_cache_refresh.h"
#include "app/state/environment_cache.h"
#include "core/clientsettings/client_settings.h"
#include "core/moddb/info_lookup.h"
#include "core/mods/status.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin::app {

namespace {

// An upper bound for long chains, since each rescan may bring up new actions; a run normally ends
// earlier, when a plan holds nothing that wasn't tried.
constexpr std::size_t max_passes = 10;

// The mod id is kept apart from the message so that failure_lines can match it against the final
// plan.
struct Failure {
    std::string mod_id;
    std::string message;
};

// Identifies an action across passes, ignoring the case of ids and versions: installing `SomeLib`
// at 1.2.0 gives "install:somelib:1.2.0". The wanted version is part of the key, so a later plan
// asking for 1.3.0 counts as a new action and is tried.
std::string attempt_key(const moddb::DependencyAction& action) {
    struct Visitor {
        std::string operator()(const moddb::InstallDependency& a) const {
            return fmt::format("install:{}:{}", ascii_lowercase(a.mod_id), ascii_lowercase(a.version));
        }
        std::string operator()(const moddb::UpdateDependency& a) const {
            return fmt::format("update:{}:{}", ascii_lowercase(a.mod_id),
                               ascii_lowercase(a.required_version));
        }
        std::string operator()(const moddb::EnableDependency& a) const { return "enable:" + a.key; }
    };
    return std::visit(Visitor{}, action);
}

// The run of one fix: its context, the command's key and what it did so far.
struct FixRun {
    // Both references are borrowed, so the context and the key must outlive the run.
    const FetchContext& context;
    const std::string& key;
    std::vector<std::string> done;
    std::vector<Failure> failures;

    // Each carry_out overload answers the line for `done` or the reason for the failure;
    // std::visit in act picks the overload by the action's type. Progress goes out under the key
    // of the mod being fixed, not the dependency's, so the page sees one continuous operation.
    Result<std::string, std::string> carry_out(const moddb::InstallDependency& a) {
        emit_update_progress(context.app, key, UpdateStage::Downloading, std::nullopt,
                             fmt::format("Installing {}\u2026", a.mod_id));
        auto version = pick_dependency_release(context.client, context.environment, a.mod_id, a.version);
        if (!version) return version;
        auto installed = install_release(context, key, a.mod_id, *version);
        if (!installed) return installed;
        return fmt::format("Installed {} {}", a.mod_id, *installed);
    }

    Result<std::string, std::string> carry_out(const moddb::UpdateDependency& a) {
        emit_update_progress(context.app, key, UpdateStage::Downloading, std::nullopt,
                             fmt::format("Updating {}\u2026", a.mod_id));
        auto version = pick_dependency_release(context.client, context.environment, a.mod_id,
                                               a.required_version);
        if (!version) return version;
        auto mod = find_installed_mod(context.state, a.key);
        if (!mod) return Err{std::move(mod).error()};
        auto updated = update_installed_mod(context, *mod, *version);
        if (!updated) return updated;
        // An unknown installed version is shown as "?", for example "Updated SomeLib ? → 1.2.0".
        return fmt::format("Updated {} {} \u2192 {}", a.mod_id, a.installed_version.value_or("?"),
                           *updated);
    }

    Result<std::string, std::string> carry_out(const moddb::EnableDependency& a) {
        auto mod = find_installed_mod(context.state, a.key);
        if (!mod) return Err{std::move(mod).error()};
        // Held until the function returns, so the settings edit can't overlap other work that
        // takes refresh_lock. The mods cache isn't changed here; the rescan at the end of the pass
        // picks up the new state.
        std::lock_guard refresh(context.state.refresh_lock);
        auto folder = data_folder(context.state);
        if (!folder) return Err{std::move(folder).error()};
        auto edited = edit_client_settings(folder->data_dir, [&](ClientSettings& settings) {
            return set_mod_active_in_client_settings(
                settings, mod->modId,
                mod->version ? std::optional<std::string_view>(*mod->version) : std::nullopt, true);
        });
        if (!edited) return Err{error_message(edited.error())};
        return fmt::format("Enabled {}", a.mod_id);
    }

    // Cancelling is checked between actions. Those left in the pass are each recorded as
    // "Cancelled.", and the run still ends by itself: they already count as attempted, so the next
    // plan can't bring them back.
    void act(const moddb::DependencyAction& action) {
        if (context.state.update_cancel.load()) {
            failures.push_back({moddb::action_mod_id(action), "Cancelled."});
            return;
        }
        auto line = std::visit([&](const auto& a) { return carry_out(a); }, action);
        if (line)
            done.push_back(std::move(*line));
        else
            failures.push_back({moddb::action_mod_id(action), std::move(line).error()});
    }
};

// Lists the recorded failures first, then the final plan's problems, then the actions it still
// asks for.
std::vector<std::string> failure_lines(const std::vector<Failure>& failures,
                                       const moddb::DependencyPlan& final_plan) {
    std::vector<std::string> lines;
    std::set<std::string> failed_ids;
    for (const auto& failure : failures) {
        lines.push_back(fmt::format("{}: {}", failure.mod_id, failure.message));
        failed_ids.insert(ascii_lowercase(failure.mod_id));
    }
    for (const auto& problem : final_plan.problems)
        lines.push_back(fmt::format("{}: {}", problem.mod_id, problem.text));
    // An action still planned without a recorded failure either reported success and didn't meet
    // the need, or was never tried because the passes ran out. Ids are compared in lower case:
    // after a failure for `SomeLib`, a remaining action for `somelib` adds no second line.
    for (const auto& action : final_plan.actions) {
        const std::string& id = moddb::action_mod_id(action);
        if (!failed_ids.contains(ascii_lowercase(id)))
            lines.push_back(fmt::format("{}: still not satisfied after the fix.", id));
    }
    return lines;
}

// Enabling only edits the client settings; installs and updates change the mods themselves, so one
// of those is enough to ask for a backup.
bool needs_backup(const std::vector<moddb::DependencyAction>& actions) {
    for (const auto& action : actions)
        if (!std::holds_alternative<moddb::EnableDependency>(action)) return true;
    return false;
}

Result<DependencyFixReport, std::string> fix_dependencies_blocking(const AppHandle& app,
                                                                   AppState& state,
                                                                   const std::string& key) {
    // Has to stay in scope to the end, because the context and the cache limit below use its
    // client and environment.
    auto operation = begin_mods_operation(state);
    if (!operation) return Err{std::move(operation).error()};
    // The first plan needs a fresh list too, as the mod folders may have changed since the last
    // scan.
    if (auto refreshed = refresh_mods_cache(state); !refreshed)
        return Err{std::move(refreshed).error()};

    const FetchContext context{app, state, *operation->client, operation->environment};
    FixRun run{context, key, {}, {}};
    std::set<std::string> attempted;
    bool backed_up = false;
    for (std::size_t pass = 0; pass < max_passes; ++pass) {
        auto plan = installed_mod_by_key(state, key);
        if (!plan) return Err{std::move(plan).error()};
        std::vector<moddb::DependencyAction> retained;
        // insert both tests and records the key. An action counts as attempted before its outcome
        // is known, so a failed one isn't repeated in the next pass, and a duplicate within one
        // plan runs once.
        for (auto& action : plan->actions)
            if (attempted.insert(attempt_key(action)).second) retained.push_back(std::move(action));
        if (retained.empty()) break;
        // Made at most once, ahead of the first install or update, so it holds the state before
        // the fix and not a half-repaired one. Its result is dropped on purpose: a failed backup
        // doesn't stop the fix.
        if (!backed_up && needs_backup(retained)) {
            (void)save_mods_backup(state, "ModsUpdated");
            backed_up = true;
        }
        for (const auto& action : retained) run.act(action);
        if (auto refreshed = refresh_mods_cache(state); !refreshed)
            return Err{std::move(refreshed).error()};
    }
    // Planned anew because the loop's last plan had its actions moved out or predates the last
    // rescan.
    auto final_plan = installed_mod_by_key(state, key);
    if (!final_plan) return Err{std::move(final_plan).error()};
    DependencyFixReport report;
    report.done = std::move(run.done);
    report.failures = failure_lines(run.failures, *final_plan);
    // One failure line is enough for the Failed stage, even when other actions succeeded; `done`
    // still lists those.
    emit_update_progress(app, key, report.failures.empty() ? UpdateStage::Done : UpdateStage::Failed,
                         std::nullopt, std::nullopt);
    if (!report.done.empty()) enforce_mod_cache_limit(state, *operation->client, operation->environment);
    auto list = cached_mod_list(state);
    if (!list) return Err{std::move(list).error()};
    report.list = std::move(*list);
    return report;
}

}  // namespace

Result<moddb::DependencyPlan, std::string> installed_mod_by_key(AppState& state,
                                                                std::string_view key) {
    return moddb::dependency_plan_for(mods_snapshot(state), key);
}

Result<std::string, std::string> pick_dependency_release(const moddb::ModDbClient& client,
                                                         const DetectedEnvironment& environment,
                                                         const std::string& mod_id,
                                                         const std::string& minimum) {
    auto [info, error] = moddb::lookup_info(client, environment, mod_id);
    if (!info) return Err{error.value_or("Not found on the Mod DB.")};
    // The first match wins, so "newest" rests on the releases being listed newest first. With a
    // minimum of 1.2.0 and the releases 1.4.0 (not compatible), 1.3.0 and 1.2.0, the answer is
    // 1.3.0.
    for (const auto& release : info->releases)
        if (release.compatible && mods::version_satisfies(minimum, release.version))
            return release.version;
    // A blank minimum or "*" names no version, so the text can't mention one; " 1.5.0 " is trimmed
    // and shown as "v1.5.0 or newer".
    const std::string_view trimmed = trim_white_space(minimum);
    if (trimmed.empty() || trimmed == "*")
        return Err{std::string("The Mod DB has no release for your game version.")};
    return Err{fmt::format("The Mod DB has no release of v{} or newer for your game version.",
                           trimmed)};
}

Result<DependencyFixReport, AppError> fix_dependencies(std::shared_ptr<const AppHandle> app,
                                                       std::shared_ptr<AppState> state,
                                                       std::string key) {
    // Capturing the shared pointers by value keeps the app and the state alive for as long as the
    // task uses them by reference.
    return run_blocking([app, state, key = std::move(key)] {
        return as_app_error(fix_dependencies_blocking(*app, *state, key));
    });
}

Command fix_dependencies_command() {
    return command("fix_dependencies",
                   " Installs missing dependencies, updates ones that are too old, and enables "
                   "disabled ones, for\n the mod with `key` and, in turn, for those dependencies. "
                   "Emits `UpdateProgress` under `key`.",
                   Runs::task, log::Level::Info, app_param, state_param, arg<std::string>("key"),
                   &fix_dependencies);
}

}  // namespace tovrin::app
