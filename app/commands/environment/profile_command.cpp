/*
 * Runs a profile change inside the settings commit and folds its outcomes into one reply. The
 * refusal leaves the callback through a captured local, because commit_settings reports only on
 * the commit.
 */
#include "app/commands/environment/profile_command.h"

#include <optional>
#include <string>
#include <utility>

#include "app/bridge/command_declaration.h"
#include "app/state/commit_settings.h"

namespace tovrin::app {

Result<DetectedEnvironment, AppError> change_profile(AppState& state, ProfileChange change) {
    std::optional<std::string> refusal;
    auto committed = commit_settings(
        state, [&](Settings& settings) { refusal = apply_profile_change(change, settings); });
    if (!committed.ok()) return committed;
    if (refusal) return Err{AppError(std::move(*refusal))};
    // Reached only when the change was both accepted and saved, so a refused or unsaved one leaves
    // the cached mod list in place.
    state.mods_cache.replace(ModsCache{});
    return committed;
}

Command change_profile_command() {
    return command("change_profile",
                   " Switches, creates (switching to a new name), renames or deletes a game "
                   "profile.",
                   Runs::task, log::Level::Info, state_param, arg<ProfileChange>("change"),
                   &change_profile);
}

}  // namespace tovrin::app
