// `update_preferences`, `mod_cache_stats` and `clear_mod_cache`.

#include <mutex>
#include <system_error>

#include "app/bridge/command_declaration.h"
#include "app/bridge/command_runtime.h"
#include "app/commands/moddb/moddb_commands.h"
#include "app/commands/mods/as_app_error.h"
#include "app/state/commit_settings.h"
#include "app/state/environment_cache.h"
#include "app/state/moddb_client.h"
#include "core/core_error.h"

namespace tovrin::app {

namespace fs = std::filesystem;

namespace {

// Trims the mod library to the limit, never beside an install, update, fix or apply (they hold
// the operation lock): at once when none runs, else on the blocking pool as soon as the running
// one has ended, with the client and the limit in force then. The settings are saved already,
// so the reply never waits for a running download.
void trim_library_when_free(const std::shared_ptr<AppState>& state,
                            const moddb::ModDbClient& client,
                            const DetectedEnvironment& environment) {
    // The lock belongs to the if statement, so it stays held until the trim has returned.
    // try_to_lock does not wait, which keeps this thread from blocking behind a running operation.
    if (std::unique_lock operation(state->operation_lock, std::try_to_lock); operation) {
        enforce_mod_cache_limit(*state, client, environment);
        return;
    }
    // The task holds its own shared pointer, so the state outlives the command that posted it.
    // client and environment are references to the caller's objects and must not be captured here.
    blocking_pool().post([state] {
        std::lock_guard operation(state->operation_lock);
        // If no client can be had by now, the trim is skipped without a word, because the reply
        // has already been sent or no longer depends on it.
        if (auto later = moddb_client(*state))
            enforce_mod_cache_limit(*state, *later.value(), current_environment(*state));
    });
}

Result<DetectedEnvironment, AppError> update_preferences_blocking(
    const std::shared_ptr<AppState>& state, const PreferencesPatch& patch) {
    auto environment = commit_settings(
        *state, [&](Settings& settings) { apply_preferences_patch(patch, settings); });
    // From here on the settings are committed, so an error below reports a problem with the client
    // and does not undo the change.
    if (!environment) return environment;
    auto client = moddb_client(*state);
    if (!client) return Err{AppError(std::move(client).error())};
    // A patch without a cache limit leaves the library alone. The environment handed on is the one
    // commit_settings returned.
    if (patch.mod_cache_limit_mb) trim_library_when_free(state, *client.value(), *environment);
    return environment;
}

StatusOf<std::string> remove_folder(const fs::path& folder) {
    std::error_code error;
    fs::remove_all(folder, error);
    // A folder that does not exist counts as removed, so clearing a library that was never filled
    // succeeds.
    if (error && error != std::errc::no_such_file_or_directory)
        return Err{error_message(path_io_error(folder, error))};
    return ok_status;
}

Result<ModCacheStats, std::string> clear_mod_cache_blocking(AppState& state) {
    auto client = moddb_client(state);
    if (!client) return Err{std::move(client).error()};
    {
        // One lock spans both folders and the memory, so no operation holding it runs between the
        // steps. The first failure returns at once: if the library cannot be removed, the cache
        // folder and the memory stay as they were.
        std::lock_guard operation(state.operation_lock);
        if (auto removed = remove_folder(client.value()->library_folder()); !removed)
            return Err{std::move(removed).error()};
        if (auto removed = remove_folder(client.value()->cache_folder()); !removed)
            return Err{std::move(removed).error()};
        client.value()->clear_memory();
    }
    // The reply is measured from the disk after the lock is released, not assumed to be zero.
    return mod_cache_stats_of(state);
}

}  // namespace

Result<DetectedEnvironment, AppError> update_preferences(std::shared_ptr<AppState> state,
                                                         PreferencesPatch patch) {
    // The closure owns the state pointer and the patch, so update_preferences_blocking can take
    // both by reference.
    return run_blocking([state, patch = std::move(patch)] {
        return update_preferences_blocking(state, patch);
    });
}

Result<ModCacheStats, AppError> mod_cache_stats(std::shared_ptr<AppState> state) {
    return run_blocking([state] { return as_app_error(mod_cache_stats_of(*state)); });
}

Result<ModCacheStats, AppError> clear_mod_cache(std::shared_ptr<AppState> state) {
    return run_blocking([state] { return as_app_error(clear_mod_cache_blocking(*state)); });
}

Command update_preferences_command() {
    return command("update_preferences", "", Runs::task, log::Level::Info, state_param,
                   arg<PreferencesPatch>("patch"), &update_preferences);
}

Command mod_cache_stats_command() {
    return command("mod_cache_stats", "", Runs::task, log::Level::Debug, state_param,
                   &mod_cache_stats);
}

Command clear_mod_cache_command() {
    return command("clear_mod_cache",
                   " Deletes every cached mod version and the cached Mod DB data.", Runs::task,
                   log::Level::Info, state_param, &clear_mod_cache);
}

}  // namespace tovrin::app
