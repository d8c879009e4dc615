#include "core/environment/detected_environment.h"

#include "core/describe/json.h"
#include "core/json/json.h"
#include "core/settings/settings_json.h"

namespace tovrin {

nlohmann::ordered_json detected_environment_to_json(const DetectedEnvironment& environment) {
    nlohmann::ordered_json out = to_json(environment);
    // The settings travel in the settings file's own form (its number spelling and the place of
    // its unknown keys), which the file's writer alone defines.
    out["settings"] = settings_to_json(environment.settings);
    return out;
}

std::string write_detected_environment(const DetectedEnvironment& environment) {
    return json::write_compact(detected_environment_to_json(environment));
}

std::string write_detected_path(const DetectedPath& path) {
    return json::write_compact(to_json(path));
}

}  // namespace tovrin
