// The modlist store that writes backup modlists is not part of this build yet: until its module
// provides this operation, no backup is written and deleting goes on without one, as it does
// after a failed backup.
#include "app/commands/mods/mods_backup.h"

namespace tovrin::app {

std::optional<std::string> save_mods_backup(AppState& /*state*/, std::string_view /*reason*/) {
    return std::nullopt;
}

}  // namespace tovrin::app
