// The community listing's record of one public modlist (RegistryEntry) and its mods
// (RegistryMod), as the modlist core reads them from store records and the cloud code lists,
// caches and sends them to the page.
//
// Plain values; any thread. Declared once for JSON, the type registry and the page's TypeScript.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/describe/describe.h"

namespace tovrin::cloud {

struct RegistryMod {
    std::string modId;
    std::optional<std::string> version;

    bool operator==(const RegistryMod&) const = default;
};

struct RegistryEntry {
    std::string registryId;
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> icon;
    std::optional<std::string> iconColor;
    std::optional<std::string> version;
    std::optional<std::string> uploader;
    std::optional<std::string> uploaderId;  // the player key it was published under
    std::optional<std::string> gameVersion;
    std::vector<RegistryMod> mods;
    double revision = 1;              // at least 1
    std::optional<double> createdMs;  // Unix milliseconds
    std::optional<double> updatedMs;  // Unix milliseconds
    bool complete = false;            // built from a full record, not from a summary

    bool operator==(const RegistryEntry&) const = default;
};

}  // namespace tovrin::cloud

namespace tovrin {

template <>
inline constexpr auto describe<cloud::RegistryMod> =
    desc::record("RegistryMod", desc::field("modId", &cloud::RegistryMod::modId),
                 desc::field("version", &cloud::RegistryMod::version));

template <>
inline constexpr auto describe<cloud::RegistryEntry> = desc::record(
    "RegistryEntry", desc::doc(" One public modlist."),
    desc::field("registryId", &cloud::RegistryEntry::registryId),
    desc::field("name", &cloud::RegistryEntry::name),
    desc::field("description", &cloud::RegistryEntry::description),
    desc::field("icon", &cloud::RegistryEntry::icon,
                desc::doc(" Card icon (Symbols Nerd Font glyph name) chosen by the author.")),
    desc::field("iconColor", &cloud::RegistryEntry::iconColor),
    desc::field("version", &cloud::RegistryEntry::version),
    desc::field("uploader", &cloud::RegistryEntry::uploader),
    desc::field("uploaderId", &cloud::RegistryEntry::uploaderId,
                desc::doc("The publishing player's key; null on lists published before it was "
                          "recorded.")),
    desc::field("gameVersion", &cloud::RegistryEntry::gameVersion),
    desc::field("mods", &cloud::RegistryEntry::mods),
    desc::field("revision", &cloud::RegistryEntry::revision),
    desc::field("createdMs", &cloud::RegistryEntry::createdMs),
    desc::field("updatedMs", &cloud::RegistryEntry::updatedMs),
    desc::field("complete", &cloud::RegistryEntry::complete,
                desc::doc(" Full content (with configs) or only the summary.")));

}  // namespace tovrin
