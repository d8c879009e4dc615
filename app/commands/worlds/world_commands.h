// The world commands of the Worlds page (`list_worlds`, `link_world_modlist`,
// `delete_world_backup`, `restore_world_backup`) and what the launch needs of the world records
// (`find_world`, `remember_launch`). Every command replies with the whole world list, so the page
// redraws from the reply.
//
// The commands are thin: the records and copies are core/worlds'. They run as tasks and do their
// file work on their own task, except the restore, which runs on the blocking pool. None holds a
// lock of the state beyond the copies of the caches they read; record changes hold the record
// lock of core/worlds. Only the restore refuses while the game runs. Failures are AppErrors
// with the core's or the state's text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/bridge/command.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/result.h"
#include "core/worlds/modlist_matching.h"
#include "core/worlds/world_types.h"

namespace tovrin::app {

inline constexpr std::string_view world_commands_target = "tovrin_app::world_commands";
inline constexpr std::string_view world_gone_text =
    "That world is no longer in the Saves folder. The list will refresh.";

// "World Backups" in the manager folder.
std::filesystem::path world_backups_folder(AppState& state);

// The world saves of the current data folder, newest first; fails with the data-folder text.
Result<std::vector<std::filesystem::path>, AppError> list_saves(AppState& state);

// The save whose world id is `id`.
Result<std::filesystem::path, AppError> find_world(AppState& state, const std::string& id);

// The saved lists the world listing compares launches with. Filled from the modlist store once
// the modlist library is in; until then there are no candidates, so no launch has a match.
worlds::MatchSource world_match_source(AppState& state);

// The summaries of every save of the current data folder.
Result<std::vector<worlds::WorldSummary>, AppError> list_world_summaries(AppState& state);

// Records a started launch: into the world's record when `world` is given, else as the pending
// launch. Problems are only logged ("Could not remember the launch for the Worlds page: {}").
void remember_launch(AppState& state, const std::optional<std::filesystem::path>& world,
                     const std::vector<worlds::LaunchMod>& mods,
                     const std::optional<worlds::WorldBackup>& copy);

// Whether `id` has the form of a stored-list id ("Modlists/…json", "Modlists/…tovringroup",
// "Backups/….json"); fails with "I/O error at {id}: Not a modlist in the manager folder.".
Result<Ok, AppError> check_list_id_form(const std::string& id);

Result<std::vector<worlds::WorldSummary>, AppError> list_worlds(AppState& state);
Result<std::vector<worlds::WorldSummary>, AppError> link_world_modlist(
    AppState& state, std::string id, std::optional<std::string> modlist);
Result<std::vector<worlds::WorldSummary>, AppError> delete_world_backup(AppState& state,
                                                                        std::string id,
                                                                        std::string file);
Result<std::vector<worlds::WorldSummary>, AppError> restore_world_backup(
    std::shared_ptr<AppState> state, std::string id, std::string file);

Command list_worlds_command();
Command link_world_modlist_command();
Command delete_world_backup_command();
Command restore_world_backup_command();

}  // namespace tovrin::app
