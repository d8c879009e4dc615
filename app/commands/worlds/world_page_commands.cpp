// `list_worlds`, `link_world_modlist`, `delete_world_backup` and `restore_world_backup`.

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_runtime.h"
#include "app/commands/mods/mods_cache_refresh.h"
#include "app/commands/worlds/world_commands.h"
#include "app/logging/log.h"
#include "app/state/environment_cache.h"
#include "app/state/game_guard.h"
#include "core/modlists/store/list_ids.h"
#include "core/worlds/world_copy.h"
#include "core/worlds/world_records.h"
#include "core/text/echo.h"

namespace tovrin::app {

namespace fs = std::filesystem;

using WorldList = Result<std::vector<worlds::WorldSummary>, AppError>;

WorldList list_worlds(AppState& state) {
    // Only an empty cache is refreshed, so a filled one is used as it is. The result is dropped on
    // purpose: a failed refresh must not keep the page from getting its worlds.
    if (mods_snapshot(state).empty()) (void)refresh_mods_cache(state);
    return list_world_summaries(state);
}

// The world and the form of the list id are both checked before the record is touched, so a
// refused call changes nothing. The reply is listed again after the write and therefore shows the
// new link.
WorldList link_world_modlist(AppState& state, std::string id, std::optional<std::string> modlist) {
    auto save = find_world(state, id);
    if (!save) return Err{std::move(save).error()};
    if (modlist) {
        // Only the form counts: a deleted list, a backup or a group may be linked.
        if (auto form = modlists::resolve_list_id(manager_folder_path(state), *modlist); !form)
            return Err{AppError(form.error())};
    }
    auto written = worlds::change_world_record(world_backups_folder(state), *save,
                                               [&](worlds::WorldRecord& record) {
                                                   // An empty `modlist` skipped the form check above
                                                   // and clears the link here.
                                                   record.linked_modlist = modlist;
                                                   return true;
                                               });
    if (!written) return Err{AppError(written.error())};
    return list_world_summaries(state);
}

WorldList delete_world_backup(AppState& state, std::string id, std::string file) {
    auto save = find_world(state, id);
    if (!save) return Err{std::move(save).error()};
    const fs::path records = world_backups_folder(state);
    const fs::path folder = worlds::world_folder(records, *save);
    std::error_code error;
    // The copy with this fixed name is deleted directly, without looking it up among the record's
    // backups or changing the record.
    if (file == worlds::kBeforeRestoreFileName) {
        const fs::path path = folder / file;
        // fs::remove returns false without an error when the file was not there. That case is
        // turned into an error here so that the page is told, whereas a missing file of a recorded
        // backup is tolerated below.
        if (!fs::remove(path, error) && !error) error = std::make_error_code(std::errc::no_such_file_or_directory);
        if (error) return Err{AppError(path_io_error(path, error))};
        return list_world_summaries(state);
    }
    // The callback can only return a bool, so the reason for a failed delete is carried out
    // through this variable.
    std::optional<AppError> failure;
    auto written = worlds::change_world_record(records, *save, [&](worlds::WorldRecord& record) {
        const auto copy = std::find_if(record.backups.begin(), record.backups.end(),
                                       [&](const worlds::WorldBackup& b) { return b.file == file; });
        // A name the record does not hold changes nothing and sets no failure. Only names found in
        // the record reach the delete below.
        if (copy == record.backups.end()) return false;
        // A recorded name that is not a plain file name leaves the record, but nothing is
        // deleted for it.
        if (worlds::is_plain_copy_name(copy->file)) {
            const fs::path path = folder / copy->file;
            // The file goes before its entry. If the delete fails, the entry stays and the copy is
            // still listed; in the other order a file could remain that no record names.
            fs::remove(path, error);
            if (error && error != std::errc::no_such_file_or_directory) {
                failure = AppError(path_io_error(path, error));
                return false;
            }
        }
        // The erase invalidates `copy`, so the loop below has to compare with `file` and not with
        // copy->file.
        record.backups.erase(copy);
        // Launches that point at the deleted copy lose the reference but stay in the history.
        for (worlds::WorldLaunch& launch : record.launches)
            if (launch.backup == file) launch.backup.reset();
        return true;
    });
    // This is looked at before `written` so that the reply gives the file's own error.
    if (failure) return Err{std::move(*failure)};
    if (!written) return Err{AppError(written.error())};
    return list_world_summaries(state);
}

WorldList restore_world_backup(std::shared_ptr<AppState> state, std::string id, std::string file) {
    // The running game is ruled out first, before a save is looked up or anything is written.
    if (auto free = ensure_game_not_running(*state); !free) return Err{AppError(free.error())};
    auto save = find_world(*state, id);
    if (!save) return Err{std::move(save).error()};
    const fs::path manager = manager_folder_path(*state);
    log::info(world_commands_target, "Restoring world {} from its copy {}", echoed(path_text(*save)),
              echoed(file));
    // The lambda captures locals by reference. That works because run_blocking hands back the
    // lambda's own result, so the work is over before this function goes on.
    auto restored = run_blocking([&]() -> Result<Ok, AppError> {
        auto done = worlds::restore_world_copy(manager, *save, file);
        if (!done) return Err{AppError(done.error())};
        return Ok{};
    });
    if (!restored) return Err{std::move(restored).error()};
    log::info(world_commands_target, "World restored");
    return list_world_summaries(*state);
}

Command list_worlds_command() {
    // This one is declared at Debug level, while the three commands that change something use
    // Info.
    return command("list_worlds", "", Runs::task, log::Level::Debug, state_param, &list_worlds);
}

Command link_world_modlist_command() {
    // The arguments are declared in the order of the function's parameters after the state: `id`,
    // then `modlist`.
    return command("link_world_modlist",
                   " Links a saved modlist to a world (`None` unlinks). Launching the world from "
                   "the Worlds page\n switches to it first.",
                   Runs::task, log::Level::Info, state_param, arg<std::string>("id"),
                   arg<std::optional<std::string>>("modlist"), &link_world_modlist);
}

Command delete_world_backup_command() {
    return command("delete_world_backup", "", Runs::task, log::Level::Info, state_param,
                   arg<std::string>("id"), arg<std::string>("file"), &delete_world_backup);
}

Command restore_world_backup_command() {
    // Declared as a task like the others; the function itself moves the copying to the blocking
    // pool.
    return command("restore_world_backup",
                   " Puts a copy of a world back. The world as it was is kept and can be restored "
                   "the same way.",
                   Runs::task, log::Level::Info, state_param, arg<std::string>("id"),
                   arg<std::string>("file"), &restore_world_backup);
}

}  // namespace tovrin::app
