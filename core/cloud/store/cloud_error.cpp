/*
 * Turns an error into the one sentence a player sees, chosen by its kind and completed with the
 * text or path it carries.
 */
#include "core/cloud/store/cloud_error.h"

#include <fmt/format.h>

namespace tovrin::cloud {

// Offline and NeedsMove have fixed sentences and ignore the text; WriteFailed alone uses the path.
std::string cloud_error_message(const CloudError& error) {
    switch (error.kind) {
        case CloudErrorKind::Offline:
            return "Offline mode is on. Turn it off to use online modlists.";
        case CloudErrorKind::Unreachable:
            return fmt::format("Couldn't reach the cloud: {}", error.text);
        case CloudErrorKind::NotAllowed:
            return fmt::format("Not allowed ({}). Your sign-in may have expired.", error.text);
        case CloudErrorKind::Unexpected:
            return fmt::format("The cloud sent something unexpected: {}", error.text);
        case CloudErrorKind::SignIn:
            return fmt::format("Couldn't sign in: {}", error.text);
        case CloudErrorKind::NeedsMove:
            return "Move your account to publish and send reports.";
        case CloudErrorKind::Message:
            return error.text;
        case CloudErrorKind::WriteFailed:
            return fmt::format("Couldn't write {}: {}", error.path.string(), error.text);
    }
    // Reached only for a value outside the enum. Without a default label, compilers can warn when
    // a new kind lacks a case.
    return error.text;
}

}  // namespace tovrin::cloud
