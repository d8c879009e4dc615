// The commands of the installed mods: listing them (`list_mods`), switching them on and off
// (`set_mods_active`), moving them to the trash (`delete_mods`), and their configuration files
// under the data folder's "ModConfig" (`list_mod_configs`, `read_mod_config`, `save_mod_config`).
//
// Each command is thin: it decodes its arguments, takes the state's locks and calls the core. The
// listing and changing commands do their file work on the blocking pool (run_blocking) and fail
// with "The operation stopped unexpectedly: {}" when that work ends without a result; switching
// and deleting refuse while the game runs and hold refresh_lock across their change (never the
// operation_lock), then rescan. The configuration commands work in their own task, take no lock
// of the state beyond a copy of the cached mods, and open no quiet window of the watcher.
//
// Every failure reaches the page as an AppError whose text is the core's or the state's message.
#pragma once

#include <string>
#include <vector>

#include "app/bridge/command.h"
#include "app/bridge/command_context.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/mods/configs/config_types.h"
#include "core/mods/mod_list.h"
#include "core/mods/mod_list_text.h"
#include "core/result.h"

namespace tovrin::app {

// Rescans, makes sure the folder watcher runs (only after a successful scan), returns the list.
Result<mods::ModListText, AppError> list_mods(std::shared_ptr<const AppHandle> app,
                                              std::shared_ptr<AppState> state);

// The body of `set_mods_active`, on the blocking pool: edits `disabledMods` once for all keys
// (logging "Turned {} {} mod(s): {}" under `tovrin_app::commands`), opens the watcher's quiet
// window when the file was written, then rescans and returns the list.
Result<mods::ModList, std::string> set_mods_active_blocking(AppState& state,
                                                            const std::vector<std::string>& keys,
                                                            bool active);
Result<mods::ModList, AppError> set_mods_active(std::shared_ptr<AppState> state,
                                                std::vector<std::string> keys, bool active);

// The body of `delete_mods`, on the blocking pool: saves the backup modlist of the cached mods,
// moves each key's file or folder to the trash (logging "Moved {} {} to the trash ({})" under
// `tovrin_app::commands`; the first failure ends the loop without a rescan), then rescans and
// returns the list.
Result<mods::ModList, std::string> delete_mods_blocking(AppState& state,
                                                        const std::vector<std::string>& keys);
Result<mods::ModList, AppError> delete_mods(std::shared_ptr<AppState> state,
                                            std::vector<std::string> keys);

Result<std::vector<mods::ConfigCandidate>, AppError> list_mod_configs(AppState& state);
Result<mods::ConfigFile, AppError> read_mod_config(AppState& state, std::string relative_path);
Result<mods::ConfigFile, AppError> save_mod_config(AppState& state, std::string relative_path,
                                                   std::string text);

Command list_mods_command();
Command set_mods_active_command();
Command delete_mods_command();
Command list_mod_configs_command();
Command read_mod_config_command();
Command save_mod_config_command();

// `list_mods`, `set_mods_active`, `delete_mods`, in registry order.
std::vector<Command> installed_mods_commands();
// `list_mod_configs`, `read_mod_config`, `save_mod_config`, in registry order.
std::vector<Command> mod_config_commands();

}  // namespace tovrin::app
