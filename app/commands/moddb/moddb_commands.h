// The Mod DB commands beside the browser's (browse_commands.h): what the Mod DB knows of the
// installed mods (`moddb_status`), one mod's details (`moddb_details`), the update and Mod DB
// preferences (`update_preferences`), the mod library's size and clearing (`mod_cache_stats`,
// `clear_mod_cache`), updating and installing mods (`update_mods`, `install_mod`), and the
// browser cards' thumbnails and reports (`browse_thumbnails`, `browse_card_reports`).
//
// Thin: each takes the shared client (moddb_client) and copies of the environment and the
// installed mods, then runs the core on the blocking pool. Installs, updates and clearing the
// library hold the operation lock for their whole run; installs and updates refuse while the
// game runs, clear update_cancel at their start and rescan before they reply. Errors reach the
// page as the core's texts.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bridge/command.h"
#include "app/bridge/command_context.h"
#include "app/bridge/error.h"
#include "app/commands/moddb/mod_cache.h"
#include "app/commands/moddb/update_report.h"
#include "app/state/app_state.h"
#include "core/moddb/card_reports.h"
#include "core/moddb/installed_status.h"
#include "core/moddb/mod_details.h"
#include "core/mods/mod_list.h"
#include "core/preferences/mod_preferences.h"
#include "core/result.h"

namespace tovrin::app {

Result<moddb::ModDbStatus, AppError> moddb_status(std::shared_ptr<AppState> state,
                                                  moddb::LookupMode mode);
Result<moddb::ModDbDetails, AppError> moddb_details(std::shared_ptr<AppState> state,
                                                    std::string mod_id, bool force);
Result<DetectedEnvironment, AppError> update_preferences(std::shared_ptr<AppState> state,
                                                         PreferencesPatch patch);
Result<ModCacheStats, AppError> mod_cache_stats(std::shared_ptr<AppState> state);
Result<ModCacheStats, AppError> clear_mod_cache(std::shared_ptr<AppState> state);
Result<UpdateReport, AppError> update_mods(std::shared_ptr<const AppHandle> app,
                                           std::shared_ptr<AppState> state,
                                           std::vector<UpdateRequest> requests);
Result<mods::ModList, AppError> install_mod(std::shared_ptr<const AppHandle> app,
                                            std::shared_ptr<AppState> state, std::string mod_id,
                                            std::optional<std::string> version);
Result<std::map<std::string, std::optional<std::string>>, AppError> browse_thumbnails(
    std::shared_ptr<AppState> state, std::vector<std::string> mod_ids);
Result<std::map<std::string, std::optional<moddb::CardReports>>, AppError> browse_card_reports(
    std::shared_ptr<AppState> state, std::vector<std::string> mod_ids);

Command moddb_status_command();
Command moddb_details_command();
Command update_preferences_command();
Command mod_cache_stats_command();
Command clear_mod_cache_command();
Command update_mods_command();
Command install_mod_command();
Command browse_thumbnails_command();
Command browse_card_reports_command();

}  // namespace tovrin::app
