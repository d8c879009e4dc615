/*
 * Installs the update on offer and asks for a restart, one install at a time in the process. A
 * claim on a shared flag is taken first and held until the function returns, through the check,
 * the download and the restart request. Each step returns its error at once, so a restart is
 * requested only after a successful install.
 */
#include <atomic>

#include "app/logging/log.h"
#include "app/restart.h"
#include "app/commands/updater/update_commands.h"
#include "app/config/updater_configuration.h"
#include "core/updater/release_check.h"
#include "core/updater/update_install.h"

namespace tovrin::app {

namespace {

std::atomic<bool> install_command_running{false};

// The process's one running install command, held for the life of the object when it was free.
class InstallClaim {
public:
    // exchange sets the flag and returns its old value in one step, so of two simultaneous calls
    // just one sees false and holds the claim.
    InstallClaim() : held_(!install_command_running.exchange(true)) {}
    ~InstallClaim() {
        // A refused claim must leave the flag alone, or it would release the install that is still
        // running.
        if (held_) install_command_running.store(false);
    }
    InstallClaim(const InstallClaim&) = delete;
    InstallClaim& operator=(const InstallClaim&) = delete;
    bool held() const { return held_; }

private:
    bool held_;
};

}  // namespace

Result<Ok, AppError> install_offered_update(const updater::UpdaterSetup& setup,
                                            updater::UpdateCheckCache& cache) {
    const InstallClaim claim;
    if (!claim.held()) return Err{std::string(install_running_text)};

    auto answer = updater::check_for_update(setup, cache);
    if (!answer) return Err{std::move(answer).error()};
    if (!answer->update) return Err{std::string(no_update_text)};
    // Refers into `answer`, which must therefore stay alive and unchanged until the install is
    // done.
    const updater::AvailableUpdate& update = *answer->update;
    if (!update.canInstall) return Err{std::string(manual_update_text)};

    log::info(updater_target, "Installing Tovrin {}", update.version);
    if (auto installed = updater::download_and_install(update, setup); !installed) {
        log::error(updater_target, "Installing the update failed: {}", installed.error());
        return Err{std::move(installed).error()};
    }
    log::info(updater_target, "Update installed; restarting");
    request_restart();
    return ok_status;
}

// Supplies the program's own configuration, running version and check cache;
// install_offered_update takes them as parameters and so does not depend on the application
// handle.
Result<Ok, AppError> install_manager_update(const AppHandle& app) {
    return install_offered_update(updater_setup(updater_configuration(), app.package().version),
                                  updater::update_check_cache());
}

}  // namespace tovrin::app
