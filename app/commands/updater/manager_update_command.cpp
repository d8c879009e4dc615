/*
 * Splits the offer in two: one function binds the process's own setup and shared cache, the other
 * turns whatever the check says into an update or an empty optional.
 */
#include "app/logging/log.h"
#include "app/state/environment_cache.h"
#include "app/commands/updater/update_commands.h"
#include "app/config/updater_configuration.h"
#include "core/updater/release_check.h"

namespace tovrin::app {

std::optional<ManagerUpdate> offered_update(AppState& state, const updater::UpdaterSetup& setup,
                                            updater::UpdateCheckCache& cache) {
    // Tested before the check, so offline mode neither sends a request nor consults the cache.
    if (current_environment(state).settings.offline_mode) return std::nullopt;
    auto answer = updater::check_for_update(setup, cache);
    if (!answer) {
        // An update check must never get in the way: the page hears nothing of it.
        log::info(updater_target, "Update check failed: {}", answer.error());
        return std::nullopt;
    }
    // A successful check can still carry no update, so the result and the optional inside it are
    // tested one after the other.
    if (!answer->update) return std::nullopt;
    return manager_update_of(*answer->update);
}

Result<std::optional<ManagerUpdate>, AppError> manager_update(const AppHandle& app,
                                                              AppState& state) {
    return offered_update(state, updater_setup(updater_configuration(), app.package().version),
                          updater::update_check_cache());
}

}  // namespace tovrin::app
