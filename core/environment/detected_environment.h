// DetectedEnvironment: where everything is for the current settings (the manager folder, the
// game's data folder, the game folder with its executable, the game version), the settings as
// they stand after the one-time import of the previous version's configuration, and the problems
// worth showing. It is the reply of every settings and folder command and the value the
// application state caches. Declared once for JSON, the type registry and the page's TypeScript.
//
// Its JSON is compact, null for every absent value, with `settings` in exactly the keys, order and
// value forms of the settings file (its unknown keys following the known ones). Plain values; the
// writers are pure and run on any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/describe/describe.h"
#include "core/environment/detected_path.h"
#include "core/platform/os.h"
#include "core/settings/settings.h"

namespace tovrin {

struct DetectedEnvironment {
    Os os = current_os();
    Settings settings;
    DetectedPath manager_dir;
    std::optional<DetectedPath> data_dir;
    std::optional<DetectedPath> game_dir;
    // The executable found in the game folder; present exactly when game_dir is.
    std::optional<std::string> game_executable;
    // Read from the game's files, normalised.
    std::optional<std::string> game_version;
    // The active profile named by the previous version's configuration whenever it was read.
    std::optional<std::string> legacy_profile;
    // The caller's warnings, then detection's own, in the order they arose.
    std::vector<std::string> warnings;
};

// The JSON value of a detected environment (as written by write_detected_environment).
nlohmann::ordered_json detected_environment_to_json(const DetectedEnvironment& environment);

// The compact JSON text of a detected environment, as a command replies with it.
std::string write_detected_environment(const DetectedEnvironment& environment);

// The compact JSON text of one detected path: {"path":…,"source":…,"exists":…}.
std::string write_detected_path(const DetectedPath& path);

template <>
inline constexpr auto describe<DetectedEnvironment> = desc::record(
    "DetectedEnvironment",
    desc::doc("Where everything is for the current settings; the reply of every settings "
              "command."),
    desc::field("os", &DetectedEnvironment::os),
    desc::field("settings", &DetectedEnvironment::settings,
                desc::doc("The settings after the one-time import of the previous version's "
                          "configuration.")),
    desc::field("managerDir", &DetectedEnvironment::manager_dir),
    desc::field("dataDir", &DetectedEnvironment::data_dir),
    desc::field("gameDir", &DetectedEnvironment::game_dir),
    desc::field("gameExecutable", &DetectedEnvironment::game_executable,
                desc::doc("The executable in the game folder; null when no game folder was "
                          "found.")),
    desc::field("gameVersion", &DetectedEnvironment::game_version,
                desc::doc("The installed game version; null when unknown.")),
    desc::field("legacyProfile", &DetectedEnvironment::legacy_profile,
                desc::doc("Name of the active profile found in the previous major version's "
                          "configuration.")),
    desc::field("warnings", &DetectedEnvironment::warnings,
                desc::doc("Problems worth showing that don't stop anything, such as an "
                          "unreadable old configuration or a stale path.")));

}  // namespace tovrin
