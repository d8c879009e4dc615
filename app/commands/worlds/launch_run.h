// The launch of the game (`launch_game`, `launch_world`): a short, cancellable sequence of steps
// shown through "launch-progress" events: check the shortcut, the game and the installed mods;
// back up the data folder (when `autoDataBackups` is on); copy the world about to be played;
// start the game; remember the launch; and close the manager when `closeAfterLaunch` asks so.
//
// One launch at a time: the state's launch_in_progress flag is swapped atomically and released
// on every way out. The launch_cancel flag is cleared at the start and read at each step and
// inside both copy loops. Locks: settings_lock (through commit_settings) only while a missing
// shortcut is cleared; the operation_lock only around the data backup; the mods cache's read
// lock while the launch mods are built; none while the game is started. Runs on a command task;
// the copies run on the blocking pool.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bridge/command.h"
#include "app/bridge/command_context.h"
#include "app/bridge/error.h"
#include "app/bridge/events_payloads.h"
#include "app/state/app_state.h"
#include "core/mods/installed_mod.h"
#include "core/result.h"
#include "core/worlds/world_types.h"

namespace tovrin::app {

inline constexpr std::string_view launch_cancelled_text = "The launch was cancelled.";
inline constexpr std::string_view launch_run_target = "tovrin_app::launch_run";
inline constexpr std::string_view commands_target = "tovrin_app::commands";

// The state of one launch as the dialog shows it.
struct LaunchRun {
    std::string label;
    std::optional<std::string> world;
    std::shared_ptr<const AppHandle> app;
    std::shared_ptr<AppState> state;
    std::uint32_t step = 0;
    std::uint32_t total = 0;
    LaunchStep kind = LaunchStep::CheckingMods;
};

// The event of the run at `stage`.
LaunchProgress launch_progress_of(const LaunchRun& run, LaunchStage stage);
void send_launch_progress(const LaunchRun& run, LaunchStage stage);
// Fails with launch_cancelled_text when a cancel was asked; else the next step begins.
Result<Ok, std::string> begin_launch_step(LaunchRun& run, LaunchStep kind, std::string label);

// The switched-on mods of the cache, one per id (ASCII case ignored), the game's own left out,
// sorted by lower-cased name.
std::vector<worlds::LaunchMod> launch_mods(const std::vector<mods::InstalledMod>& installed);

// True when started, false when cancelled before the start.
Result<bool, AppError> run_launch(std::shared_ptr<const AppHandle> app,
                                  std::shared_ptr<AppState> state,
                                  std::optional<std::filesystem::path> world);

Result<bool, AppError> launch_game(std::shared_ptr<const AppHandle> app,
                                   std::shared_ptr<AppState> state);
Result<bool, AppError> launch_world(std::shared_ptr<const AppHandle> app,
                                    std::shared_ptr<AppState> state, std::string id);

Command launch_game_command();
Command launch_world_command();

}  // namespace tovrin::app
