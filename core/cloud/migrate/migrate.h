// Moving an installation's identity from the previous cloud project to the current one: the old
// slots are read from the previous project, the old identity file (and its backup copy) are kept
// under "firebase-auth.legacy.json" names, a new account signs up in the current project and the
// old slots are published again into the same slots there. A failure puts the identity files
// back as they were; once a republish has claimed the player key for the new account, the new
// identity is kept instead (the old one stays under its keeping name) and the move still fails.
//
// Blocking; one move at a time (the caller holds the application's operation lock). Declared once
// for JSON, the type registry and the page's TypeScript.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/cloud/auth/auth_client.h"
#include "core/cloud/auth/player_identity.h"
#include "core/cloud/cloud_project_config.h"
#include "core/describe/describe.h"
#include "core/result.h"

namespace tovrin::cloud {

inline constexpr std::string_view legacy_session_cache_name = "tovrin3-firebase-session-legacy.json";

struct MigrationReport {
    std::vector<std::string> moved;
    std::string legacyFile;

    bool operator==(const MigrationReport&) const = default;
};

// "firebase-auth.legacy.json" in `folder`, or the first free "firebase-auth.legacy.{n}.json"
// from 2 on. A path whose metadata can't be read counts as free.
std::filesystem::path legacy_identity_path(const std::filesystem::path& folder);

struct MigrationSetup {
    std::filesystem::path manager_folder;
    std::optional<std::filesystem::path> backup_path;
    CloudProjectConfig previous;
    CloudProjectConfig current;
    std::filesystem::path cache_folder;
    AuthLog log;
};

// Steps 6 to 15 of the move (the caller checked offline mode, the identity's project and the
// player, and holds the operation lock).
Result<MigrationReport, CloudError> move_identity(const MigrationSetup& setup,
                                                  const PlayerIdentity& player);

}  // namespace tovrin::cloud

namespace tovrin {

template <>
inline constexpr auto describe<cloud::MigrationReport> = desc::record(
    "MigrationReport",
    desc::field("moved", &cloud::MigrationReport::moved,
                desc::doc("Names of the modlists moved to the new project.")),
    desc::field("legacyFile", &cloud::MigrationReport::legacyFile,
                desc::doc("Where the old identity was kept.")));

}  // namespace tovrin
