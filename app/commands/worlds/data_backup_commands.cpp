// The data-folder backup commands.

#include "app/commands/worlds/data_backup_commands.h"

#include <mutex>

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_runtime.h"
#include "app/bridge/progress_reporters.h"
#include "app/commands/mods/mods_cache_refresh.h"
#include "app/commands/worlds/world_commands.h"
#include "app/logging/log.h"
#include "app/state/environment_cache.h"
#include "app/state/game_guard.h"
#include "core/backups/backup_location.h"
#include "core/backups/backup_pruning.h"
#include "core/backups/backup_restore.h"
#include "core/backups/backup_writer.h"
#include "core/text/white_space.h"
#include "core/worlds/launch_memory.h"
#include "core/worlds/world_listing.h"
#include "core/text/echo.h"

namespace tovrin::app {

namespace fs = std::filesystem;

namespace {

// Adapts a labelled reporter to the callback type the backup core takes. The reporter is moved
// into the closure, so the callback owns it and stays usable after this function has returned.
backups::BackupProgress as_core_progress(LabelledProgress report) {
    return [report = std::move(report)](std::uint64_t done, std::uint64_t total,
                                        const std::string& label) { report(done, total, label); };
}

}  // namespace

// A setting made of white space counts as unset. With "  /mnt/b " the result is /mnt/b, and with "
// " it is the default folder under the manager directory.
fs::path data_backups_folder(AppState& state) {
    const DetectedEnvironment environment = current_environment(state);
    const auto& location = environment.settings.data_backup_location;
    if (location && !is_blank(*location)) return fs::path(std::string(trim_white_space(*location)));
    return fs::path(environment.manager_dir.path) / "Data Folder Backups";
}

// Resolves the data folder, gathers everything the copy needs into one request, then does the
// copying and pruning inside run_blocking. The lambda captures locals by reference, so they have
// to stay in scope until run_blocking returns.
Result<backups::BackupSummary, AppError> back_up_data_folder(
    std::shared_ptr<const AppHandle> app, AppState& state, const std::atomic<bool>* cancel,
    const std::optional<fs::path>& protect) {
    // Without a data folder the call ends here, before anything is logged or written.
    auto folder = data_folder(state);
    if (!folder) return Err{AppError(std::move(folder).error())};
    const fs::path data = folder->data_dir;
    log::info(m5_commands_target, "Backing up the data folder {}", path_text(data));
    const DetectedEnvironment environment = current_environment(state);
    // The request carries `cancel` as a plain pointer, so the flag it points to must outlive this
    // call.
    backups::BackupRequest request{data_backups_folder(state), data, environment.game_version,
                                   cancel, as_core_progress(report_backup_progress(app))};
    const std::uint32_t keep = environment.settings.max_data_backups;
    auto made = run_blocking([&]() -> Result<backups::BackupSummary, AppError> {
        auto summary = backups::make_data_backup(request, keep, protect);
        if (!summary) {
            // Logged here because this is where the folder is at hand; the caller receives just
            // the error.
            log::warn(m5_commands_target, "Backing up the data folder {} failed: {}",
                      path_text(data), summary.error().text());
            return Err{AppError(summary.error())};
        }
        return std::move(summary).value();
    });
    // The size is divided by 1048576, so 157286400 bytes are logged as 150.0 MB.
    if (made)
        log::info(m5_commands_target, "Backed up the data folder to {} ({:.1f} MB, {} worlds)",
                  made->path, made->size_bytes / 1048576.0, made->save_count);
    return made;
}

// Does nothing when no data folder can be determined, and reports nothing to the caller. It takes
// no lock itself.
void finish_interrupted_restore(AppState& state) {
    auto folder = data_folder(state);
    if (folder) backups::finish_interrupted_restore(folder->data_dir, data_backups_folder(state));
}

Result<backups::DataBackupList, AppError> list_data_backups(AppState& state) {
    const fs::path folder = data_backups_folder(state);
    auto data = data_folder(state);
    // A missing data folder leaves the last field empty instead of failing the call, so the
    // backups can still be listed, and the page can tell that there is no current folder.
    return backups::DataBackupList{
        backups::list_backups(folder), path_text(folder),
        data ? std::optional<std::string>(path_text(data->data_dir)) : std::nullopt};
}

Result<backups::BackupSummary, AppError> create_data_backup(std::shared_ptr<const AppHandle> app,
                                                            std::shared_ptr<AppState> state) {
    // Taken before the data folder is looked up, so a restore that is under way finishes first and
    // the backup sees its result.
    const std::lock_guard hold(state->operation_lock);
    // The null flag means that a backup started from the page cannot be cancelled.
    return back_up_data_folder(std::move(app), *state, nullptr);
}

// The order protects the data: refuse while the game runs, refuse a bad location, make the safety
// backup, settle the pending launch, and replace the folder last. The lock is held from the first
// check to the end.
Result<std::optional<backups::BackupSummary>, AppError> restore_data_backup(
    std::shared_ptr<const AppHandle> app, std::shared_ptr<AppState> state, std::string id,
    bool safety) {
    const std::lock_guard hold(state->operation_lock);
    // Checked once the lock is held, because waiting for another operation can take long enough
    // for the game to be started meanwhile.
    if (auto free = ensure_game_not_running(*state); !free) return Err{AppError(free.error())};
    const fs::path backups_dir = data_backups_folder(*state);
    // A location the restore would refuse is refused before the safety backup is made.
    if (auto folder = data_folder(*state)) {
        // A missing data folder is passed over at this point; the safety backup or the lookup
        // after it returns that error.
        if (auto placed = backups::check_restore_location(folder->data_dir, backups_dir); !placed)
            return Err{AppError(placed.error())};
    }
    std::optional<backups::BackupSummary> safety_backup;
    if (safety) {
        // The retention of the safety backup never takes the backup about to be restored.
        auto made = back_up_data_folder(app, *state, nullptr, backups_dir / id);
        // A failed safety backup ends the restore while the data folder is still untouched.
        if (!made) return Err{std::move(made).error()};
        safety_backup = std::move(made).value();
    }
    auto folder = data_folder(*state);
    if (!folder) return Err{AppError(std::move(folder).error())};
    const fs::path data = folder->data_dir;
    // The restore writes every save anew, and their times are what tells a listing which worlds
    // were played after the pending launch: it goes to those now, and retires once restored.
    const fs::path records = world_backups_folder(*state);
    // Has to come before the replacement, while the saves still carry their old times. If they
    // cannot be listed, the step is skipped and the restore goes on.
    if (auto saves = list_saves(*state)) worlds::attribute_pending_launch(records, *saves);
    // The id arrives as a command argument, so it passes through `echoed` before it reaches the
    // log.
    log::info(m5_commands_target, "Restoring data backup {} into {}", echoed(id),
              echoed(path_text(data)));
    auto restored = run_blocking([&]() -> Result<Ok, AppError> {
        auto done = backups::replace_data_folder(backups_dir, id, data,
                                                 as_core_progress(report_restore_progress(app)));
        if (!done) return Err{AppError(done.error())};
        return Ok{};
    });
    // Leaving here skips the retirement below, so a failed restore does not retire the pending
    // launch.
    if (!restored) return Err{std::move(restored).error()};
    log::info(m5_commands_target, "Restored data backup {}", echoed(id));
    // By now the data folder has been replaced, so a failure here is logged as a warning and the
    // call still reports success.
    if (auto retired = worlds::retire_pending_launch(records); !retired)
        log::warn(m5_commands_target, "Could not retire the pending launch: {}",
                  retired.error().text());
    (void)refresh_mods_cache(*state);
    // Empty when `safety` was false; otherwise the summary of the backup made before the
    // replacement.
    return safety_backup;
}

Result<Ok, AppError> delete_data_backup(AppState& state, std::string id) {
    const std::lock_guard hold(state.operation_lock);
    auto deleted = backups::delete_backup(data_backups_folder(state), id);
    if (!deleted) return Err{AppError(deleted.error())};
    return Ok{};
}

Command list_data_backups_command() {
    return command("list_data_backups", "", Runs::task, log::Level::Debug, state_param,
                   &list_data_backups);
}

Command create_data_backup_command() {
    return command("create_data_backup", "", Runs::task, log::Level::Info, app_param, state_param,
                   &create_data_backup);
}

// The argument markers follow the parameter order of restore_data_backup, so the two lists have to
// be changed together.
Command restore_data_backup_command() {
    return command("restore_data_backup",
                   " Replaces the data folder with a backup. With `safety`, the current state is "
                   "backed up first.",
                   Runs::task, log::Level::Info, app_param, state_param, arg<std::string>("id"),
                   arg<bool>("safety"), &restore_data_backup);
}

Command delete_data_backup_command() {
    return command("delete_data_backup", "", Runs::task, log::Level::Info, state_param,
                   arg<std::string>("id"), &delete_data_backup);
}

}  // namespace tovrin::app
