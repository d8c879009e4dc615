// The self-update commands of the page. `manager_update` tells whether a newer manager exists and
// can be installed in place; `install_manager_update` downloads that build, checks its signature
// against the update key, puts it in place of the executable and asks for the restart
// (app/restart.h).
//
// Both go through the release check (core/updater) with its process-wide cache, so within the
// hour the update that manager_update showed is the one installed and no request is repeated,
// and with the setup of the process's updater configuration (updater_configuration.h) for the
// package version of the application handle. Neither changes the settings or AppState.
//
// Each call runs as a task of its own, blocked by the check, the download and the file work.
// manager_update takes only the environment cache's lock, to read the settings. One
// install_manager_update runs at a time in the process: a second call while one runs is refused at
// once, before any request. Failures are the texts shown to the player, passed on unchanged.
//
// The functions taking a setup and a cache are the commands' bodies over explicit values (the
// commands pass the process's); tests call them with a fake feed and a cache of their own.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "app/bridge/command.h"
#include "app/bridge/command_context.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "app/commands/updater/manager_update.h"
#include "core/result.h"
#include "core/updater/update_check_cache.h"
#include "core/updater/updater_setup.h"

namespace tovrin::app {

inline constexpr std::string_view no_update_text = "No update is available.";
inline constexpr std::string_view manual_update_text =
    "This update has to be downloaded from the release page.";
inline constexpr std::string_view install_running_text = "An update is already being installed.";

// The update to offer the page: none in offline mode (no check at all), when the check fails
// (logged at info level as "Update check failed: {}") or when no newer release exists.
std::optional<ManagerUpdate> offered_update(AppState& state, const updater::UpdaterSetup& setup,
                                            updater::UpdateCheckCache& cache);

// `manager_update`: offered_update for this process. Never fails.
Result<std::optional<ManagerUpdate>, AppError> manager_update(const AppHandle& app,
                                                              AppState& state);

// Checks (ignoring offline mode), refuses what cannot be installed ("No update is available.",
// "This update has to be downloaded from the release page.", or the check's own failure, none
// of them logged here), then logs "Installing Tovrin {}", runs download_and_install, and on
// success logs "Update installed; restarting" and requests the restart. A failed install is
// logged at error level as "Installing the update failed: {}" and returned.
Result<Ok, AppError> install_offered_update(const updater::UpdaterSetup& setup,
                                            updater::UpdateCheckCache& cache);

// `install_manager_update`: install_offered_update for this process. When the restart was
// requested its answer is never delivered; with no restarter installed (the devtool) the new
// build simply starts next time, and the call answers null.
Result<Ok, AppError> install_manager_update(const AppHandle& app);

Command manager_update_command();
Command install_manager_update_command();

// Both, in registry order.
std::vector<Command> updater_commands();

}  // namespace tovrin::app
