#include "app/commands/environment/preferences_command.h"

#include <string>

#include "app/bridge/command_declaration.h"
#include "app/state/commit_settings.h"

namespace tovrin::app {

Result<DetectedEnvironment, AppError> update_more_preferences(AppState& state,
                                                              MorePreferences patch) {
    if (const auto refused = check_more_preferences(patch)) {
        return Err{AppError(std::string(*refused))};
    }
    return commit_settings(state,
                           [&](Settings& settings) { apply_more_preferences(patch, settings); });
}

Command update_more_preferences_command() {
    // The patch carries a path (the backup location), refused like any path holding a NUL.
    Arg<MorePreferences> patch = arg<MorePreferences>("patch");
    patch.is_path = true;
    return command("update_more_preferences", "", Runs::task, log::Level::Info, state_param,
                   std::move(patch), &update_more_preferences);
}

}  // namespace tovrin::app
