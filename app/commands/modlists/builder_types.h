// The records of the modlist builder: one entry as the page sends it (BuiltModlistMod), the save
// request (SaveBuiltModlistRequest) and the version the builder offers for a mod
// (BuilderVersion). Plain values; any thread. Declared once for JSON, the type registry and the
// TypeScript.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/describe/describe.h"

namespace tovrin::app {

struct BuiltModlistMod {
    std::string modId;
    std::optional<std::string> version;
};

struct SaveBuiltModlistRequest {
    std::optional<std::string> id;
    std::string name;
    std::vector<BuiltModlistMod> mods;
};

struct BuilderVersion {
    std::string modId;
    std::optional<std::string> version;
    bool compatible = false;

    bool operator==(const BuilderVersion&) const = default;
};

}  // namespace tovrin::app

namespace tovrin {

template <>
inline constexpr auto describe<app::BuiltModlistMod> =
    desc::record("BuiltModlistMod", desc::doc("One mod of the modlist builder."),
                 desc::field("modId", &app::BuiltModlistMod::modId),
                 desc::field("version", &app::BuiltModlistMod::version, desc::optional_key,
                             desc::doc("`null` = the version `builder_versions` offers.")));

template <>
inline constexpr auto describe<app::SaveBuiltModlistRequest> = desc::record(
    "SaveBuiltModlistRequest",
    desc::field("id", &app::SaveBuiltModlistRequest::id, desc::optional_key,
                desc::doc("A saved modlist whose mods are replaced; `null` saves a new one.")),
    desc::field("name", &app::SaveBuiltModlistRequest::name,
                desc::doc("Name of a new modlist (not used with `id`).")),
    desc::field("mods", &app::SaveBuiltModlistRequest::mods));

template <>
inline constexpr auto describe<app::BuilderVersion> = desc::record(
    "BuilderVersion", desc::doc("The version a built modlist would carry for a mod."),
    desc::field("modId", &app::BuilderVersion::modId),
    desc::field("version", &app::BuilderVersion::version,
                desc::doc("`null` when unknown (offline without a cached record, not on the Mod "
                          "DB, no releases).")),
    desc::field("compatible", &app::BuilderVersion::compatible,
                desc::doc("The version is the newest release for the target game version.")));

}  // namespace tovrin
