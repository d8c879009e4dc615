/*
 * Builds the player's message from the error's kind, adding `text` and, for a failed save, the
 * path.
 */
#include "core/moddb/moddb_error.h"

#include <fmt/format.h>

namespace tovrin::moddb {

std::string ModDbError::message() const {
    switch (kind) {
        case ModDbErrorKind::Offline:
            return "Offline mode is on. Turn it off to talk to the Mod DB.";
        case ModDbErrorKind::Network:
            return fmt::format("Couldn't reach the Mod DB: {}", text);
        case ModDbErrorKind::Unexpected:
            return fmt::format("The Mod DB sent something unexpected: {}", text);
        case ModDbErrorKind::Save:
            return fmt::format("Couldn't save the download to {}: {}", path.string(), text);
        case ModDbErrorKind::Cancelled:
            return "Cancelled.";
    }
    // Reached only for a kind outside the enumerators. Having no default case lets compilers warn
    // when a new kind is not handled above.
    return text;
}

}  // namespace tovrin::moddb
