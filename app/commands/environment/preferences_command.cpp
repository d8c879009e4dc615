#include "app/commands/environment/preferences_command.h"

#include <string>

#include "app/bridge/command_declaration.h"
#include "app/state/commit_settings.h"
#include "app/state/environment_cache.h"
#include "core/backups/backup_location.h"
#include "core/text/white_space.h"

namespace tovrin::app {

Result<DetectedEnvironment, AppError> update_more_preferences(AppState& state,
                                                              MorePreferences patch) {
    if (const auto refused = check_more_preferences(patch)) {
        return Err{AppError(std::string(*refused))};
    }
    // Backups kept in the data folder itself, or in a folder holding it, would each hold the
    // earlier ones. (The backup checks again: the data folder can change afterwards.)
    if (const auto& location = patch.data_backup_location; location && !is_blank(*location)) {
        if (auto folder = data_folder(state)) {
            const std::filesystem::path chosen(std::string(trim_white_space(*location)));
            if (auto placed = backups::check_backups_location(folder->data_dir, chosen); !placed)
                return Err{AppError(placed.error())};
        }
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
