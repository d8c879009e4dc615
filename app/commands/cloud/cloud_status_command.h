// `cloud_status`: what the player can do with the community store before anything is tried —
// offline mode, whether an identity exists (primary file or backup copy), the player's name or
// why it is missing, whether the identity is the previous project's, and whether signing in
// works. Never fails; every problem is a field. It never signs up, and in offline mode or with a
// stored token that is still fresh it makes no request.
//
// Takes no lock besides the cloud slot's (inside cloud_session). Declared once for JSON, the
// type registry and the page's TypeScript.
#pragma once

#include <optional>
#include <string>

#include "app/bridge/command.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/describe/describe.h"
#include "core/result.h"

namespace tovrin::app {

struct CloudStatus {
    bool offline = false;
    bool hasIdentity = false;
    std::optional<std::string> playerName;
    std::optional<std::string> playerProblem;
    bool legacyIdentity = false;
    std::optional<std::string> signInProblem;

    bool operator==(const CloudStatus&) const = default;
};

// Always Ok; a Result only so that the page's binding is a CommandResult, like those of every
// command but the five plain ones.
Result<CloudStatus, AppError> cloud_status(AppState& state);

Command cloud_status_command();

}  // namespace tovrin::app

namespace tovrin {

template <>
inline constexpr auto describe<app::CloudStatus> =
    desc::record("CloudStatus", desc::field("offline", &app::CloudStatus::offline),
                 desc::field("hasIdentity", &app::CloudStatus::hasIdentity),
                 desc::field("playerName", &app::CloudStatus::playerName),
                 desc::field("playerProblem", &app::CloudStatus::playerProblem),
                 desc::field("legacyIdentity", &app::CloudStatus::legacyIdentity),
                 desc::field("signInProblem", &app::CloudStatus::signInProblem));

}  // namespace tovrin
