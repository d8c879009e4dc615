// DetectedPath: a folder as detection reports it (its path as text, the rule that found it, and
// whether it exists at that moment), and PathSource, the rules. Plain values, declared once for
// JSON, the type registry and the page's TypeScript.
#pragma once

#include <filesystem>
#include <string>

#include "core/describe/describe.h"

namespace tovrin {

// How a path was found, so that the player can tell guesses from own choices.
enum class PathSource { UserSetting, LegacyConfig, CustomPointer, Detected, Default };

struct DetectedPath {
    std::string path;
    PathSource source = PathSource::Default;
    bool exists = false;
};

// The path as text (bytes that are not UTF-8 appear as U+FFFD), the source, and whether the
// path's metadata can be read, links followed, right now. Reads the file system once; never fails.
DetectedPath make_detected_path(const std::filesystem::path& path, PathSource source);

template <>
inline constexpr auto describe<PathSource> = desc::enumeration(
    "PathSource",
    desc::doc("How a path was found, shown so the user can tell guesses from own choices."),
    desc::value(PathSource::UserSetting, "userSetting",
                desc::doc("Chosen by the user in the manager.")),
    desc::value(PathSource::LegacyConfig, "legacyConfig",
                desc::doc("Taken from the previous major version's configuration file.")),
    desc::value(PathSource::CustomPointer, "customPointer",
                desc::doc("Named by a pointer file (the manager folder only).")),
    desc::value(PathSource::Detected, "detected", desc::doc("Found in the usual places.")),
    desc::value(PathSource::Default, "default",
                desc::doc("Nothing found; where it would normally be.")));

template <>
inline constexpr auto describe<DetectedPath> = desc::record(
    "DetectedPath", desc::doc("A folder as detected."), desc::field("path", &DetectedPath::path),
    desc::field("source", &DetectedPath::source),
    desc::field("exists", &DetectedPath::exists,
                desc::doc("The path exists (at the moment of detection).")));

}  // namespace tovrin
