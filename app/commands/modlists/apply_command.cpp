// apply_modlist: the backup, the removals, version switches, installs (staged and committed as
// one durable batch), the on/off edit and the config files of one loaded list, on the command's
// task under the operation lock (see modlist_commands.h for the locks).

#include <mutex>
#include <utility>

#include <fmt/format.h>

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_runtime.h"
#include "app/bridge/events.h"
#include "app/commands/moddb/mod_cache.h"
#include "app/commands/moddb/release_fetch.h"
#include "app/commands/modlists/modlist_commands.h"
#include "app/commands/modlists/mods_backup.h"
#include "app/commands/modlists/planned_load.h"
#include "app/commands/mods/mods_cache_refresh.h"
#include "app/commands/mods/mods_watching.h"
#include "app/logging/log.h"
#include "app/state/game_guard.h"
#include "app/state/moddb_client.h"
#include "core/clientsettings/client_settings.h"
#include "core/modlists/apply/plan_apply.h"
#include "core/modlists/configs/config_targets.h"
#include "core/mods/changes/delete_mods.h"
#include "core/mods/install/library_store.h"
#include "core/mods/install/staged_copies.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"
#include "core/text/echo.h"

namespace tovrin::app {

namespace {

namespace fs = std::filesystem;
using modlists::ApplyPlan;
constexpr std::string_view modlist_target = "tovrin_app::modlist_commands";
// note_failure recognises a cancelled fetch by comparing its error with this text, so it must stay
// equal, letter for letter, to the one release_fetch gives.
constexpr std::string_view cancelled_text = "Cancelled.";

std::string_view mode_text(modlists::LoadMode mode) {
    switch (mode) {
        case modlists::LoadMode::Replace:
            return "Replace";
        case modlists::LoadMode::Add:
            return "Add";
        case modlists::LoadMode::StatesOnly:
            return "StatesOnly";
    }
    // Reached for a value outside the three enumerators; the switch has no default branch, so a
    // compiler can warn when a new mode is added without its text.
    return "?";
}

// The numbered steps of one run, each sent as "modlist-progress" (a failed send is ignored).
class Steps {
public:
    Steps(const AppHandle& app, std::uint32_t total) : app_(app), total_(total) {}
    // The counter is raised before it is sent, so the first step of a run is number 1 and not 0.
    void next(std::string label) {
        (void)emit_modlist_progress(app_, ModlistProgress{++step_, total_, std::move(label)});
    }

private:
    // Held by reference: the handle must outlive this object, which apply_blocking ensures by
    // keeping the steps in its own frame.
    const AppHandle& app_;
    std::uint32_t total_;
    std::uint32_t step_ = 0;
};

// Everything one apply works with once its plan is made.
struct ApplyRun {
    // These members are references, mostly to locals of apply_blocking, so a run must not be
    // stored or handed to a task that outlives that call. The steps share their results by writing
    // into `report`.
    const AppHandle& app;
    AppState& state;
    const fs::path& data_dir;
    const ApplyPlan& plan;
    const FetchContext& fetch;
    Steps& steps;
    ApplyReport& report;
};

// Asked between two items, never in the middle of one. The flag is read but not cleared, so a
// cancel seen by switch_versions is seen again by install_mods and ends both; apply_blocking
// clears it at the start of the next run.
bool cancel_requested(ApplyRun& run) {
    if (!run.state.update_cancel.load()) return false;
    run.report.cancelled = true;
    return true;
}

// The mod folders in the form in_search_path compares.
std::vector<fs::path> normal_forms(const std::vector<fs::path>& folders) {
    // The comparison in in_search_path is by text, so both sides need the same normal form:
    // "Mods/./a" and "Mods/a" would otherwise count as two folders. Done once here instead of
    // again for each removal.
    std::vector<fs::path> normal;
    for (const auto& folder : folders) normal.push_back(folder.lexically_normal());
    return normal;
}

// A mod counts as inside a folder if it lies directly in it. With the folder "Mods", "Mods/a.zip"
// matches, while "Mods/sub/a.zip" has the parent "Mods/sub" and does not.
bool in_search_path(const mods::InstalledMod& mod, const std::vector<fs::path>& normal_folders) {
    const auto parent = fs::path(mod.sourcePath).parent_path().lexically_normal();
    for (const auto& folder : normal_folders) {
        if (folder == parent) return true;
    }
    return false;
}

// One removal: a zip with a version into the mod library, anything else (or a zip the library
// would not take) to the trash. The error text, or whether it went into the library.
Result<bool, std::string> put_away(ApplyRun& run, const modlists::PlannedModRef& removal,
                                   const std::vector<fs::path>& search_paths,
                                   const std::vector<fs::path>& normal_folders,
                                   mods::LibraryFolders& library) {
    // Looked up by key at the time of removal, so a mod that is no longer known gives an error
    // line for this entry and the others go on.
    auto mod = find_installed_mod(run.state, removal.key);
    if (!mod) return Err{std::move(mod).error()};
    if (!in_search_path(*mod, normal_folders)) return Err{std::string("not in a mod folder")};
    // Both trimmed texts are views into `mod`, which must stay alive while they are used. A
    // version of nothing but spaces becomes empty and so counts as no version.
    const auto version = mod->version ? trim_white_space(*mod->version) : std::string_view{};
    const auto mod_id = trim_white_space(mod->modId);
    // The library files a release under mod id and version, so both must be there. If storing
    // fails, control falls through to the trash below and the removal can still succeed.
    if (mod->sourceKind == mods::ModSourceKind::Zip && !version.empty() && !mod_id.empty()) {
        if (mods::find_or_store_release_file(library, mod_id, version, mod->fileName,
                                             mod->sourcePath))
            return true;
    }
    if (auto trashed = mods::trash_installed_mod(mod->sourcePath, search_paths); !trashed)
        return Err{trashed.error().text()};
    return false;
}

// Removes what the plan lists before anything is installed. A failed removal becomes a failure
// line and the loop goes on. This loop does not look at the cancel flag, so a cancel during it
// takes effect from switch_versions on.
void remove_mods(ApplyRun& run) {
    const auto search_paths =
        run.state.mods_cache.read([](const ModsCache& cache) { return cache.search_paths; });
    // Held over the whole loop, so a rescan that takes this lock cannot run between two removals.
    // It is released on return, before carry_out rescans.
    const std::lock_guard refreshing(run.state.refresh_lock);
    // Read once for all removals: looking up hundreds of mod folders one by one reads the whole
    // library folder each time.
    mods::LibraryFolders library(run.fetch.client.library_folder());
    const auto normal_folders = normal_forms(search_paths);
    for (const auto& removal : run.plan.remove) {
        run.steps.next(fmt::format("Putting away {}", removal.name));
        auto outcome = put_away(run, removal, search_paths, normal_folders, library);
        if (!outcome) {
            run.report.failures.push_back(fmt::format("{}: {}", removal.name, outcome.error()));
            continue;
        }
        // Counts library and trash alike; toLibrary is a part of it. Three zips stored and one
        // folder trashed give removed 4 and toLibrary 3.
        ++run.report.removed;
        if (*outcome) ++run.report.toLibrary;
    }
}

// Adds a line such as "somemod 1.2.0: Cancelled." to the failures. A cancel during a download
// arrives here as an error, so the report is marked as cancelled here too and not just in
// cancel_requested.
void note_failure(ApplyRun& run, std::string line, const std::string& error) {
    if (error == cancelled_text) run.report.cancelled = true;
    run.report.failures.push_back(fmt::format("{}: {}", line, error));
}

// Relies on the rescan carry_out makes after the removals, since the mods are looked up by key in
// the state. One failed switch does not stop the next.
void switch_versions(ApplyRun& run) {
    for (const auto& change : run.plan.changeVersion) {
        if (cancel_requested(run)) return;
        run.steps.next(fmt::format("Installing {} {}", change.name, change.to));
        // A failed lookup is turned into the same result type as a failed update, so the check
        // below handles both in one place.
        auto mod = find_installed_mod(run.state, change.key);
        auto switched = mod ? update_installed_mod(run.fetch, *mod, change.to)
                            : Result<std::string, std::string>(Err{std::move(mod).error()});
        if (!switched) {
            note_failure(run, fmt::format("{} {}", change.name, change.to), switched.error());
            continue;
        }
        ++run.report.changed;
        // The closing stage is sent here, after a success, under the key the update reported its
        // progress with.
        emit_update_progress(run.app, change.key, UpdateStage::Done, std::nullopt, std::nullopt);
    }
}

// The installs staged so far in one batch, each with the name its failure line carries.
struct StagedInstalls {
    // Position i in `releases` and in `names` is the same install, so the two vectors must grow
    // together. The batch holds the copies until commit_installs.
    mods::StagedCopies batch;
    std::vector<StagedRelease> releases;
    std::vector<std::string> names;
};

// Puts every staged install in place with one flush, then counts and reports each as the
// single installs did.
void commit_installs(ApplyRun& run, StagedInstalls& staged) {
    // With nothing staged there is no commit and so no wait for the refresh lock.
    if (staged.releases.empty()) return;
    const auto results = commit_staged_releases(run.fetch, staged.batch, staged.releases);
    // The results come back in the order of `releases`, so one index serves results, releases and
    // names.
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (!results[i]) {
            note_failure(run, staged.names[i], results[i].error());
            continue;
        }
        ++run.report.installed;
        emit_update_progress(run.app, staged.releases[i].key, UpdateStage::Done, std::nullopt,
                             std::nullopt);
    }
}

// Every install is staged, then all are committed together, also after a cancel (what was
// fetched before it is installed, as with single installs); a failed install leaves nothing.
void install_mods(ApplyRun& run) {
    // Staging and committing are split so that many installs share one flush. Nothing counts as
    // installed until commit_installs, so a release that was staged well can still end as a
    // failure.
    StagedInstalls staged;
    for (const auto& install : run.plan.install) {
        if (cancel_requested(run)) break;
        // For the id "somemod" with version 1.2.0 this gives "somemod 1.2.0", without a version
        // just "somemod". It serves the progress label and a later failure line alike.
        std::string named =
            install.version ? fmt::format("{} {}", install.modId, *install.version) : install.modId;
        run.steps.next(fmt::format("Downloading {}", named));
        // The plan names an install by mod id, so its events get a key built from that id, such as
        // "modlist:somemod".
        const std::string key = fmt::format("modlist:{}", install.modId);
        auto release =
            stage_release_install(run.fetch, key, install.modId, install.version, staged.batch);
        if (!release) {
            // A cancelled download also lands here. The loop then goes on to cancel_requested,
            // which ends it while the flag is still set.
            note_failure(run, named, release.error());
            continue;
        }
        staged.releases.push_back(std::move(release).value());
        staged.names.push_back(std::move(named));
    }
    commit_installs(run, staged);
}

// The on/off states as one edit of clientsettings.json, under refresh_lock so no rescan
// interleaves; the watcher is told to stay quiet about that write.
StatusOf<std::string> set_states(ApplyRun& run) {
    // Taken before the snapshot, so the versions written to the settings belong to the same scan
    // the loop compares with.
    const std::lock_guard refreshing(run.state.refresh_lock);
    const auto installed = mods_snapshot(run.state);
    std::uint32_t toggled = 0;
    auto edited = edit_client_settings(run.data_dir, [&](ClientSettings& settings) {
        // Reset inside the edit, so the count stays right even if the function is run more than
        // once.
        toggled = 0;
        bool changed = false;
        // The whole set of disabled entries is replaced first and the single states are laid over
        // it. In the other order the replacement could undo what the loop has just set.
        if (run.plan.disabledEntries)
            changed = replace_disabled_mods(settings, *run.plan.disabledEntries);
        for (const auto& wanted : run.plan.states) {
            for (const auto& mod : installed) {
                // The loop does not stop at the first match: if two copies of a mod are installed,
                // both are set, each under its own version. A wanted mod that is not installed
                // matches nothing and is passed over.
                if (!equals_ignoring_ascii_case(mod.modId, wanted.modId)) continue;
                // Counts against the scanned state, while the call below runs in either case. With
                // one copy on, one off and "on" wanted, toggled rises by 1 and both copies are
                // set.
                if (mod.isActive != wanted.active) ++toggled;
                const std::optional<std::string_view> version =
                    mod.version ? std::optional<std::string_view>(*mod.version) : std::nullopt;
                // `|=` always evaluates its right side. Written with `||`, the call would be
                // skipped as soon as one change had been made.
                changed |=
                    set_mod_active_in_client_settings(settings, mod.modId, version, wanted.active);
            }
        }
        return changed;
    });
    if (!edited) return Err{display_core_error(edited.error())};
    run.report.toggled = toggled;
    // Skipped when the edit reports no change, as there is then no write of ours for the watcher
    // to pass over.
    if (*edited) suppress_watcher(run.state);
    return ok_status;
}

// Failed files become lines starting with "Config " and do not fail the run, which is why this
// returns nothing.
void write_configs(ApplyRun& run) {
    if (run.plan.configs.empty()) return;
    auto written = modlists::write_modlist_configs(run.data_dir, run.plan.configs);
    run.report.configsWritten = written.written;
    for (auto& failure : written.failures) run.report.failures.push_back("Config " + failure);
}

void log_outcome(const ApplyReport& report) {
    log::info(modlist_target,
              "Modlist loaded: {} installed, {} versions changed, {} removed ({} into the mod "
              "library), {} switched on/off, {} config files written{}, backup {}",
              report.installed, report.changed, report.removed, report.toLibrary, report.toggled,
              report.configsWritten, report.cancelled ? ", cancelled" : "",
              report.backupId.value_or("none"));
    for (const auto& failure : report.failures)
        log::warn(modlist_target, "  failed: {}", echoed(failure));
}

// The order matters. Removals come first, and the rescan after them lets switch_versions find the
// mods as they now are. The second rescan brings new installs and versions into the snapshot
// set_states works from. After a cancel the states and configs are still written. An error
// returned here undoes nothing that was already done.
StatusOf<std::string> carry_out(ApplyRun& run) {
    remove_mods(run);
    if (auto scanned = refresh_mods_cache(run.state); !scanned) return Err{scanned.error()};
    switch_versions(run);
    install_mods(run);

    run.steps.next("Switching mods on and off");
    if (auto scanned = refresh_mods_cache(run.state); !scanned) return Err{scanned.error()};
    // Asked a second time because the game may have been started during the downloads, after the
    // check in apply_blocking.
    if (auto free = ensure_game_not_running(run.state); !free) return Err{free.error()};
    if (auto states = set_states(run); !states) return states;

    run.steps.next("Writing config files");
    write_configs(run);
    return ok_status;
}

void log_plan(const std::string& name, const ModlistSource& source, modlists::LoadMode mode,
              const ApplyPlan& plan) {
    log::info(modlist_target,
              "Loading modlist '{}' ({}, {}): {} to remove, {} version changes, {} to install, "
              "{} on/off states, {} config files, {} skipped",
              echoed(name), echoed(source_text(source)), mode_text(mode), plan.remove.size(),
              plan.changeVersion.size(), plan.install.size(), plan.states.size(),
              plan.configs.size(), plan.skipped.size());
    for (const auto& skipped : plan.skipped)
        log::info(modlist_target, "  skipped: {}", echoed(skipped));
}

Result<ApplyReport, std::string> apply_blocking(const AppHandle& app, AppState& state,
                                                const ModlistSource& source,
                                                modlists::LoadMode mode, bool import_configs) {
    const std::unique_lock operation(state.operation_lock);
    if (auto free = ensure_game_not_running(state); !free) return Err{free.error()};
    // Cleared under the operation lock: clearing it earlier could wipe out a cancel meant for the
    // operation this one was waiting for.
    state.update_cancel.store(false);
    auto planned = load_and_plan(state, source, mode, import_configs);
    if (!planned) return Err{std::move(planned).error()};
    const auto& plan = planned->plan;
    const auto name = planned->source.list.name ? trim_white_space(*planned->source.list.name)
                                                : std::string_view{};
    log_plan(name.empty() ? "unnamed" : std::string(name), source, mode, plan);

    ApplyReport report;
    report.skipped = plan.skipped;
    // Nothing to do means no backup, no client and no rescan. The reply then carries the skipped
    // lines and the cached list, with zero counts and no backup id.
    if (modlists::plan_is_empty(plan)) {
        auto list = cached_mod_list(state);
        if (!list) return Err{std::move(list).error()};
        report.list = std::move(list).value();
        return report;
    }
    const auto& data_dir = planned->folders.data_dir;
    // Must come before carry_out, as it records the mods and the config files about to be
    // overwritten in their present state.
    report.backupId = save_mods_backup(
        state, "ModlistLoaded", modlists::snapshot_configs_to_overwrite(data_dir, plan.configs));
    // The 2 stands for the on/off step and the config step. With 3 removals, 1 version change and
    // 5 installs the total is 11. After a cancel the last step number stays below the total,
    // because items passed over send no step.
    const auto total = static_cast<std::uint32_t>(plan.changeVersion.size() + plan.install.size() +
                                                  plan.remove.size() + 2);
    auto client = moddb_client(state);
    if (!client) return Err{std::move(client).error()};
    const auto environment = current_environment(state);
    const FetchContext fetch{app, state, *client.value(), environment};
    Steps steps(app, total);
    ApplyRun run{app, state, data_dir, plan, fetch, steps, report};
    if (auto done = carry_out(run); !done) return Err{std::move(done).error()};
    // Logged before the last rescan, so the log tells what was done even if that rescan fails.
    log_outcome(report);

    if (auto scanned = refresh_mods_cache(state); !scanned) return Err{scanned.error()};
    // Removals may have put zips into the library, so its limit is applied after the run.
    enforce_mod_cache_limit(state, *client.value(), environment);
    auto list = cached_mod_list(state);
    if (!list) return Err{std::move(list).error()};
    report.list = std::move(list).value();
    return report;
}

}  // namespace

// The closure owns the handle, the state and the source, so they live until the blocking work
// ends. Failures of single mods come back inside a successful report; just the error text of a
// whole run becomes an AppError.
Result<ApplyReport, AppError> apply_modlist(std::shared_ptr<const AppHandle> app,
                                            std::shared_ptr<AppState> state, ModlistSource source,
                                            modlists::LoadMode mode, bool import_configs) {
    return run_blocking([app = std::move(app), state = std::move(state), source = std::move(source),
                         mode, import_configs]() -> Result<ApplyReport, AppError> {
        auto report = apply_blocking(*app, *state, source, mode, import_configs);
        if (!report) return Err{AppError(std::move(report).error())};
        return std::move(report).value();
    });
}

Command apply_modlist_command() {
    return command("apply_modlist",
                   " Loads a modlist: removes (Replace), switches versions, installs, sets on/off, "
                   "writes\n configs. Saves a backup of the current mods first. Emits "
                   "`ModlistProgress` and\n `UpdateProgress` (download percent, key `modlist:<mod "
                   "id>`).",
                   Runs::task, log::Level::Info, app_param, state_param,
                   arg<ModlistSource>("source"), arg<modlists::LoadMode>("mode"),
                   arg<bool>("import_configs"), &apply_modlist);
}

}  // namespace tovrin::app
