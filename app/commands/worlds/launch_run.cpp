// The steps of a launch.

#include "app/commands/worlds/launch_run.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <variant>

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_runtime.h"
#include "app/bridge/events.h"
#include "app/bridge/progress_reporters.h"
#include "app/commands/mods/mods_cache_refresh.h"
#include "app/commands/worlds/data_backup_commands.h"
#include "app/commands/worlds/world_commands.h"
#include "app/exit_request.h"
#include "app/logging/log.h"
#include "app/state/commit_settings.h"
#include "app/state/environment_cache.h"
#include "app/state/game_guard.h"
#include "core/launch/game_command.h"
#include "core/mods/status.h"
#include "core/mods/unicode_case.h"
#include "core/settings/settings_edit.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"
#include "core/worlds/world_copy.h"
#include "core/worlds/world_saves.h"

namespace tovrin::app {

namespace fs = std::filesystem;

namespace {

// Has no data folder, because neither way of starting a shortcut takes one, and no game arguments
// reach it either.
struct ShortcutTarget {
    fs::path shortcut;
};
// The installation's path is not kept: finding it merely proves that the Flatpak exists, and the
// launch call is given the data folder and the arguments.
struct FlatpakTarget {
    fs::path data_dir;
};
struct ExecutableTarget {
    fs::path executable;
    fs::path data_dir;
};
using LaunchTarget = std::variant<ShortcutTarget, FlatpakTarget, ExecutableTarget>;

// Uses the error-code overload, so a missing or unreadable path answers false instead of throwing.
// Links are followed, so a link to a regular file passes.
bool is_regular_file(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(fs::status(path, error));
}
bool is_folder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::status(path, error));
}

// The steady clock is not moved by changes to the system time, so a duration cannot come out
// negative.
double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Looks at the user's own installation before the system-wide one. With a local data folder of
// /home/p/.local/share the first candidate is
// /home/p/.local/share/flatpak/app/at.vintagestory.VintageStory.
std::optional<fs::path> flatpak_installation(const AppState& state) {
    const fs::path app_folder = "at.vintagestory.VintageStory";
    if (state.platform_folders.local_app_data) {
        const fs::path local = *state.platform_folders.local_app_data / "flatpak/app" / app_folder;
        if (is_folder(local)) return local;
    }
    const fs::path system = fs::path("/var/lib/flatpak/app") / app_folder;
    if (is_folder(system)) return system;
    return std::nullopt;
}

// Step one's decision: the shortcut, the Flatpak installation or the executable.
Result<LaunchTarget, std::string> choose_target(AppState& state,
                                                const DetectedEnvironment& environment) {
    // A custom shortcut wins over any detected game and returns before the data folder is looked
    // up, so this choice does not depend on either being found.
    if (auto shortcut = trimmed_optional_text(environment.settings.custom_shortcut_path)) {
        if (is_regular_file(*shortcut)) return LaunchTarget{ShortcutTarget{*shortcut}};
        // This launch still fails after the clearing, but the next one falls through to the
        // detected game. The message can still name the old path because `environment` is a copy
        // taken before the change.
        auto cleared = commit_settings(
            state, [](Settings& settings) { settings.custom_shortcut_path.reset(); });
        if (!cleared) return Err{std::move(cleared).error().message};
        return Err{fmt::format("The launch shortcut wasn't found ({}), so it was cleared.",
                               *environment.settings.custom_shortcut_path)};
    }
    std::optional<LaunchTarget> target;
    // The Flatpak is considered only when no executable was detected. The target is a placeholder
    // with an empty folder at first, so that a missing game is reported ahead of a missing data
    // folder; the real path is filled in below.
    if (!environment.game_executable && state.platform_folders.os == Os::Linux &&
        flatpak_installation(state))
        target = LaunchTarget{FlatpakTarget{}};
    if (!target && !environment.game_executable)
        return Err{std::string("Vintage Story wasn't found. Set the game folder in Settings.")};
    auto folder = data_folder(state);
    if (!folder) return Err{std::move(folder).error()};
    if (target) return LaunchTarget{FlatpakTarget{folder->data_dir}};
    return LaunchTarget{ExecutableTarget{*environment.game_executable, folder->data_dir}};
}

// A failed rescan does not stop the launch: it is logged, and the list is built from whatever the
// snapshot holds. Without a data folder the list is empty.
std::vector<worlds::LaunchMod> rescanned_launch_mods(AppState& state) {
    if (!data_folder(state)) return {};
    if (auto refreshed = refresh_mods_cache(state); !refreshed)
        log::warn(world_commands_target, "Could not rescan mods before launching: {}",
                  refreshed.error());
    return launch_mods(mods_snapshot(state));
}

Result<Ok, std::string> back_up_data(LaunchRun& run) {
    if (auto begun = begin_launch_step(run, LaunchStep::DataBackup, "Backing up your data folder");
        !begun)
        return begun;
    // Taken after the step is announced, so the page already shows the backup step while this
    // waits for another backup or restore to finish.
    std::unique_lock hold(run.state->operation_lock);
    const auto start = std::chrono::steady_clock::now();
    auto made = back_up_data_folder(run.app, *run.state, run.state->launch_cancel.get());
    log::info(commands_target, "Data folder backup before launch took {:.1f}s", seconds_since(start));
    // Released as soon as the backup is over, so the remaining launch steps do not block other
    // data operations.
    hold.unlock();
    // Tested before `made`, so that a backup stopped by the user is not reported as a failed one.
    // It also catches a cancel that came just as the backup succeeded.
    if (run.state->launch_cancel->load()) return Err{std::string(launch_cancelled_text)};
    if (!made)
        return Err{fmt::format("Backup failed, so the game wasn't started: {}", made.error().message)};
    return Ok{};
}

// Step three; none when `launch_game` goes on without a copy.
Result<std::optional<worlds::WorldBackup>, std::string> back_up_the_world(LaunchRun& run,
                                                                         const fs::path& save,
                                                                         bool chosen_world) {
    // A save called "Oak Hill.vcdbs" gives the label "Backing up Oak Hill"; a path without a stem
    // gets the general label.
    const std::string stem = save.has_stem() ? path_text(save.stem()) : std::string{};
    std::string label = stem.empty() ? "Backing up the world" : "Backing up " + stem;
    if (auto begun = begin_launch_step(run, LaunchStep::WorldBackup, std::move(label)); !begun)
        return Err{std::move(begun).error()};
    // With the game running, a chosen world ends the launch with that error, while the
    // automatically picked world just goes without a copy. The step has been counted either way.
    if (auto free = ensure_game_not_running(*run.state); !free) {
        if (chosen_world) return Err{std::move(free).error()};
        return std::optional<worlds::WorldBackup>{};
    }
    const auto start = std::chrono::steady_clock::now();
    const fs::path manager = manager_folder_path(*run.state);
    // The reporter gets a snapshot of the run's values, so it must be built after
    // begin_launch_step, which sets this step's number, kind and label.
    CopyProgress progress = report_launch_progress(
        run.app, LaunchStepSnapshot{run.label, run.world, run.step, run.total, run.kind});
    // A shared copy of the pointer keeps the flag alive for as long as the copying may read it.
    std::shared_ptr<std::atomic<bool>> cancel = run.state->launch_cancel;
    auto copied = run_blocking([&]() -> Result<worlds::WorldBackup, AppError> {
        auto copy = worlds::back_up_world(manager, save, cancel.get(), progress);
        if (!copy) return Err{AppError(copy.error())};
        return std::move(copy).value();
    });
    // Cancellation is sorted out first, then failure, which is fatal for a chosen world and a
    // logged warning for the picked one. A cancel that arrives after a successful copy is caught
    // when the next step begins.
    if (!copied) {
        if (cancel->load()) return Err{std::string(launch_cancelled_text)};
        if (chosen_world)
            return Err{fmt::format("Couldn't back up the world, so the game wasn't started: {}",
                                   copied.error().message)};
        log::warn(world_commands_target, "Could not back up the latest world before launching: {}",
                  copied.error().message);
        return std::optional<worlds::WorldBackup>{};
    }
    log::info(world_commands_target, "World backup of {} ready in {:.1f}s ({} bytes)",
              path_text(save), seconds_since(start), copied->size_bytes);
    return std::optional<worlds::WorldBackup>{std::move(copied).value()};
}

Result<Ok, std::string> start_game(const LaunchRun& run, const LaunchTarget& target,
                                   const std::optional<fs::path>& chosen) {
    std::vector<std::string> game_args;
    // Arguments are built for a chosen world alone. The world picked by a plain launch is backed
    // up but not opened, so the game starts at its own menu.
    if (chosen) {
        const auto args = launch::open_world_args(*chosen);
        game_args.assign(args.begin(), args.end());
        log::info(commands_target, "Launching Vintage Story into world {}", path_text(*chosen));
    } else {
        log::info(commands_target, "Launching Vintage Story");
    }
    if (const auto* shortcut = std::get_if<ShortcutTarget>(&target)) {
        log::info(commands_target,
                  "Starting the game through the launch shortcut {} (no arguments can be passed)",
                  path_text(shortcut->shortcut));
        const auto failed = [](const std::string& text) {
            return Result<Ok, std::string>(
                Err{fmt::format("Couldn't start Vintage Story through the shortcut: {}", text)});
        };
        // The extension is compared without regard to ASCII case, so "Game.DESKTOP" is also
        // started as a desktop entry. Other shortcuts, and those on other systems, go to the
        // platform's opener.
        if (run.state->platform_folders.os == Os::Linux &&
            equals_ignoring_ascii_case(shortcut->shortcut.extension().string(), ".desktop")) {
            if (auto started = launch::launch_desktop_file(shortcut->shortcut); !started)
                return failed(started.error().text());
            return Ok{};
        }
        if (auto opened = run.app->opener().open_path(shortcut->shortcut); !opened)
            return failed(opened.error());
        return Ok{};
    }
    if (const auto* flatpak = std::get_if<FlatpakTarget>(&target)) {
        if (auto started = launch::launch_flatpak(flatpak->data_dir, game_args); !started)
            return Err{started.error().text()};
        return Ok{};
    }
    // The two other alternatives have returned by now, so this `get` cannot throw.
    const auto& direct = std::get<ExecutableTarget>(target);
    if (auto started = launch::launch_game_process(run.state->platform_folders.os, direct.executable,
                                                   direct.data_dir, game_args);
        !started)
        return Err{started.error().text()};
    return Ok{};
}

// Clears the flag in its destructor, so every way out of the launch, an exception included, allows
// the next one. It holds a reference, so the state must outlive it.
struct LaunchFlagRelease {
    std::atomic<bool>& flag;
    ~LaunchFlagRelease() { flag.exchange(false); }
};

}  // namespace

// Keeps the numbers sensible for the page: the step is at least 1 and the total is at least the
// step. A run that has not begun, with step 0 and total 0, is shown as 1 of 1.
LaunchProgress launch_progress_of(const LaunchRun& run, LaunchStage stage) {
    LaunchProgress progress;
    progress.stage = stage;
    progress.step_kind = run.kind;
    progress.step = std::max<std::uint32_t>(run.step, 1);
    progress.total = std::max(run.total, progress.step);
    progress.label = run.label;
    progress.world = run.world;
    // Cancelling is offered while steps run, but not during the last one, because the game process
    // may already be starting.
    progress.can_cancel = stage == LaunchStage::Running && run.kind != LaunchStep::Starting;
    return progress;
}

// Progress is a courtesy to the page, so a failed send leaves a debug line and the launch
// continues.
void send_launch_progress(const LaunchRun& run, LaunchStage stage) {
    if (auto sent = emit_launch_progress(*run.app, launch_progress_of(run, stage)); !sent)
        log::debug(launch_run_target, "Could not send launch progress: {}", sent.error());
}

// Also the point where a cancel between steps takes effect. The flag is read before the counter
// moves, so a cancelled run keeps the number and label of the step it had reached.
Result<Ok, std::string> begin_launch_step(LaunchRun& run, LaunchStep kind, std::string label) {
    if (run.state->launch_cancel->load()) return Err{std::string(launch_cancelled_text)};
    run.step += 1;
    run.kind = kind;
    run.label = std::move(label);
    send_launch_progress(run, LaunchStage::Running);
    return Ok{};
}

// Reduces the installed mods to the active ones that are not built into the game, one entry per
// id, ordered by name for display.
std::vector<worlds::LaunchMod> launch_mods(const std::vector<mods::InstalledMod>& installed) {
    std::vector<worlds::LaunchMod> out;
    std::set<std::string> taken;
    for (const mods::InstalledMod& mod : installed) {
        if (!mod.isActive) continue;
        const std::string id(trim_white_space(mod.modId));
        if (id.empty() || mods::is_builtin_game_mod_id(id)) continue;
        // Ids are compared in lower case but kept as written: of "CarryOn" and " carryon", the one
        // listed first stays, with its own spelling and version.
        if (!taken.insert(ascii_lowercase(id)).second) continue;
        std::string name(trim_white_space(mod.name));
        // A mod with a blank name is listed under its id, so no entry is nameless.
        out.push_back({id, name.empty() ? id : std::move(name), mod.version});
    }
    // Names are compared in lower case, and the stable sort leaves mods with equal names in their
    // installed order.
    std::stable_sort(out.begin(), out.end(), [](const worlds::LaunchMod& a, const worlds::LaunchMod& b) {
        return mods::lower_case_full(a.name) < mods::lower_case_full(b.name);
    });
    return out;
}

// Claims the launch, picks the world to back up, runs the steps until one fails, and then turns
// the outcome into true for started, false for cancelled, or an error.
Result<bool, AppError> run_launch(std::shared_ptr<const AppHandle> app,
                                  std::shared_ptr<AppState> state,
                                  std::optional<fs::path> chosen) {
    // The exchange tests and claims the flag in one go, so of two simultaneous calls one is
    // refused. The guard is created after this test; created earlier, a refused call would clear
    // the flag of the launch that is running.
    if (state->launch_in_progress.exchange(true))
        return Err{AppError("Vintage Story is already being started.")};
    const LaunchFlagRelease release{state->launch_in_progress};
    // Clears a cancel left from an earlier launch, which would otherwise stop this one at its
    // first step. It comes after the claim, so that a refused call cannot wipe out a cancel meant
    // for the running launch.
    state->launch_cancel->exchange(false);
    // One copy of the settings serves the whole launch, so the step total and the steps that run
    // agree even if a setting is changed meanwhile.
    const DetectedEnvironment environment = current_environment(*state);

    std::optional<fs::path> world = chosen;
    if (!chosen) {
        if (auto folder = data_folder(*state)) {
            // A plain launch takes the first save of the listing as the one to protect. No data
            // folder or no saves means no world step.
            const auto saves = worlds::list_world_saves(folder->data_dir);
            if (!saves.empty()) world = saves.front();
        }
    }
    LaunchRun run;
    run.app = app;
    run.state = state;
    // Set for a chosen world alone, so the progress of a plain launch does not claim to open a
    // particular world.
    if (chosen && chosen->has_stem()) run.world = path_text(chosen->stem());
    // The 2 stands for checking the mods and starting the game. Automatic backups and a world add
    // one each, which makes 4; with neither, the total stays at 2.
    run.total = 2 + (environment.settings.auto_data_backups ? 1 : 0) + (world ? 1 : 0);

    std::optional<worlds::WorldBackup> copy;
    std::vector<worlds::LaunchMod> mods;
    // The steps share one lambda so that the first failure leaves them all at once, while `copy`,
    // `mods` and the run stay available to the code that handles the outcome.
    const auto steps = [&]() -> Result<Ok, std::string> {
        if (auto begun = begin_launch_step(run, LaunchStep::CheckingMods, "Checking your mods");
            !begun)
            return begun;
        // Chosen before the backups, so a game that cannot be found is reported without first
        // copying a whole data folder.
        auto target = choose_target(*state, environment);
        if (!target) return Err{std::move(target).error()};
        mods = rescanned_launch_mods(*state);
        if (environment.settings.auto_data_backups) {
            if (auto backed_up = back_up_data(run); !backed_up) return backed_up;
        }
        if (world) {
            auto copied = back_up_the_world(run, *world, chosen.has_value());
            if (!copied) return Err{std::move(copied).error()};
            copy = std::move(copied).value();
        }
        if (auto begun = begin_launch_step(run, LaunchStep::Starting, "Starting Vintage Story");
            !begun)
            return begun;
        return start_game(run, *target, chosen);
    };
    auto outcome = steps();
    if (outcome) {
        // Recorded before the exit can be requested. The copy is passed along just for a chosen
        // world, since a plain launch does not determine which world will be played.
        remember_launch(*state, chosen, mods, chosen ? copy : std::nullopt);
        send_launch_progress(run, LaunchStage::Started);
        if (environment.settings.close_after_launch) request_exit(0);
        return true;
    }
    // The flag decides between cancelled and failed, because the steps return both as a plain
    // text. It is read only after a failure, so a cancel that comes too late does not turn a
    // started game into a cancelled one.
    if (state->launch_cancel->load()) {
        log::info(commands_target, "Launch cancelled before the game started");
        send_launch_progress(run, LaunchStage::Cancelled);
        return false;
    }
    send_launch_progress(run, LaunchStage::Failed);
    return Err{AppError(std::move(outcome).error())};
}

Result<bool, AppError> launch_game(std::shared_ptr<const AppHandle> app,
                                   std::shared_ptr<AppState> state) {
    return run_launch(std::move(app), std::move(state), std::nullopt);
}

// The id is resolved before the launch is claimed, so an unknown world returns its error without
// sending progress or touching the launch flags.
Result<bool, AppError> launch_world(std::shared_ptr<const AppHandle> app,
                                    std::shared_ptr<AppState> state, std::string id) {
    auto save = find_world(*state, id);
    if (!save) return Err{std::move(save).error()};
    return run_launch(std::move(app), std::move(state), std::move(save).value());
}

Command launch_game_command() {
    return command("launch_game",
                   " Starts Vintage Story with `--dataPath`, or through the custom shortcut when "
                   "one is set (as\n 2.x does). Closes the manager afterwards if that setting is "
                   "on.",
                   Runs::task, log::Level::Info, app_param, state_param, &launch_game);
}

// The "id" argument comes last, matching launch_world's parameters; launch_game has none because
// it lets run_launch pick the world.
Command launch_world_command() {
    return command("launch_world",
                   " Backs up the world, starts the game straight into it and records the launch. "
                   "`false` when\n the user cancelled before the game started.",
                   Runs::task, log::Level::Info, app_param, state_param, arg<std::string>("id"),
                   &launch_world);
}

}  // namespace tovrin::app
