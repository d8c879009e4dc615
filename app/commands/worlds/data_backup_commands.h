// The data-folder backup commands (`list_data_backups`, `create_data_backup`,
// `restore_data_backup`, `delete_data_backup`) and `back_up_data_folder`, which the command, the
// launch and the restore's safety backup share.
//
// Making, restoring and deleting a backup hold the state's operation_lock for their whole run
// (deleting too, so that its prune can never take the saves of a backup being written); the
// launch holds it around its own backup. Listing takes no lock. The file work runs on the
// blocking pool with "backup-progress" events. Failures are AppErrors with the core's text.
// A restore rewrites every save, so it first gives the pending launch to the worlds played after
// it and retires it once the restore is done (the world listing tells play by the saves' times).
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/bridge/command.h"
#include "app/bridge/command_context.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/backups/backup_listing.h"
#include "core/result.h"

namespace tovrin::app {

inline constexpr std::string_view m5_commands_target = "tovrin_app::m5_commands";

// The setting `dataBackupLocation`, trimmed, when not blank; else "Data Folder Backups" in the
// manager folder.
std::filesystem::path data_backups_folder(AppState& state);

// Backs up the current data folder with progress events; `cancel` may be null. `protect` is a
// backup the retention must keep (the one a restore is about to put back). The caller holds the
// operation_lock.
Result<backups::BackupSummary, AppError> back_up_data_folder(
    std::shared_ptr<const AppHandle> app, AppState& state, const std::atomic<bool>* cancel,
    const std::optional<std::filesystem::path>& protect = std::nullopt);

// Never fails; a Result so that the page's binding is a CommandResult, as for every command but
// the five plain ones.
Result<backups::DataBackupList, AppError> list_data_backups(AppState& state);
Result<backups::BackupSummary, AppError> create_data_backup(std::shared_ptr<const AppHandle> app,
                                                            std::shared_ptr<AppState> state);
Result<std::optional<backups::BackupSummary>, AppError> restore_data_backup(
    std::shared_ptr<const AppHandle> app, std::shared_ptr<AppState> state, std::string id,
    bool safety);
Result<Ok, AppError> delete_data_backup(AppState& state, std::string id);

Command list_data_backups_command();
Command create_data_backup_command();
Command restore_data_backup_command();
Command delete_data_backup_command();

}  // namespace tovrin::app
