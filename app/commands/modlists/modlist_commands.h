// The commands of the Modlists page and the modlist builder: listing the stored lists, saving the
// installed mods as a list, deleting lists and setting their icons, refreshing a saved list from
// the installed mods, the builder's versions and saving, groups and their conflicts, importing and
// exporting, previewing and applying a list, and the mods' cards.
//
// Each command is thin: it takes the manager folder, the data folder and copies of the cached
// environment and installed mods from AppState, and calls the modlist core (core/modlists/). Every
// id is resolved (resolve_list_id) before any file is touched. Only apply_modlist changes the
// installed mods: it holds the operation lock for its whole run, refuses while the game runs and
// takes refresh_lock around its removals and its one edit of clientsettings.json. Its fresh
// installs are one batch (mods::StagedCopies): every copy is written first, then all are flushed
// together and put in place, so when the apply returns each mod it reports installed is complete
// on the disk, and a crash or cancel before that leaves no partial mod under its name. The others
// take no lock of their own beyond the read locks of the copies; list files are replaced whole
// (atomic updates). Failures reach the page as AppError with the core's text unchanged.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bridge/command.h"
#include "app/bridge/command_context.h"
#include "app/bridge/error.h"
#include "app/commands/modlists/apply_types.h"
#include "app/commands/modlists/builder_types.h"
#include "app/commands/modlists/export_format.h"
#include "app/commands/modlists/group_request.h"
#include "app/commands/modlists/mod_card.h"
#include "app/commands/modlists/modlist_source.h"
#include "app/commands/modlists/save_types.h"
#include "app/state/app_state.h"
#include "core/modlists/apply/apply_plan.h"
#include "core/modlists/store/modlist_summary.h"
#include "core/result.h"

namespace tovrin::app {

using Summaries = std::vector<modlists::ModlistSummary>;

Result<Summaries, AppError> list_modlists(std::shared_ptr<AppState> state);
Result<Summaries, AppError> delete_modlists(std::shared_ptr<AppState> state,
                                            std::vector<std::string> ids);
Result<SaveDefaults, AppError> modlist_save_defaults(std::shared_ptr<AppState> state);
Result<SaveResult, AppError> save_modlist(std::shared_ptr<AppState> state,
                                          SaveModlistRequest request);
Result<modlists::ModlistSummary, AppError> set_modlist_icon(std::shared_ptr<AppState> state,
                                                            std::string id,
                                                            std::optional<std::string> icon,
                                                            std::optional<std::string> color);
Result<modlists::ModlistSummary, AppError> update_modlist_mods(std::shared_ptr<AppState> state,
                                                               std::string id);
Result<std::vector<BuilderVersion>, AppError> builder_versions(std::shared_ptr<AppState> state,
                                                               std::vector<std::string> mod_ids);
Result<modlists::ModlistSummary, AppError> save_built_modlist(std::shared_ptr<AppState> state,
                                                              SaveBuiltModlistRequest request);
Result<modlists::ModlistSummary, AppError> save_modlist_group(std::shared_ptr<AppState> state,
                                                              SaveGroupRequest request);
Result<modlists::ModlistSummary, AppError> resolve_group_conflict(std::shared_ptr<AppState> state,
                                                                  std::string id,
                                                                  std::string mod_id,
                                                                  std::string reference);
Result<modlists::ModlistSummary, AppError> import_modlist(std::shared_ptr<AppState> state,
                                                          std::string path, bool overwrite);
Result<Ok, AppError> export_modlist(std::shared_ptr<AppState> state, std::string id,
                                    std::string path, ExportFormat format);
Result<ModlistPreview, AppError> preview_modlist(std::shared_ptr<AppState> state,
                                                 ModlistSource source, modlists::LoadMode mode);
Result<ApplyReport, AppError> apply_modlist(std::shared_ptr<const AppHandle> app,
                                            std::shared_ptr<AppState> state, ModlistSource source,
                                            modlists::LoadMode mode, bool import_configs);
Result<std::vector<ModlistModCard>, AppError> modlist_mod_cards(std::shared_ptr<AppState> state,
                                                                std::vector<std::string> mod_ids,
                                                                bool refresh);

Command list_modlists_command();
Command delete_modlists_command();
Command modlist_save_defaults_command();
Command save_modlist_command();
Command set_modlist_icon_command();
Command update_modlist_mods_command();
Command builder_versions_command();
Command save_built_modlist_command();
Command save_modlist_group_command();
Command resolve_group_conflict_command();
Command import_modlist_command();
Command export_modlist_command();
Command preview_modlist_command();
Command apply_modlist_command();
Command modlist_mod_cards_command();

}  // namespace tovrin::app
