// ModlistModCard: what the Mod DB and the mod library know about one mod of a modlist, for the
// card the Modlists page draws. Plain value; any thread. Declared once for JSON, the type registry
// and the TypeScript.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/describe/describe.h"

namespace tovrin::app {

struct ModlistModCard {
    std::string modId;
    std::optional<std::string> name;
    std::optional<std::string> author;
    std::optional<std::string> side;
    std::optional<std::string> logoUrl;
    std::optional<std::string> pageUrl;
    std::optional<std::uint32_t> downloads;
    std::optional<std::string> installedVersion;
    std::vector<std::string> libraryVersions;
    bool notOnModDb = false;

    bool operator==(const ModlistModCard&) const = default;
};

}  // namespace tovrin::app

namespace tovrin {

template <>
inline constexpr auto describe<app::ModlistModCard> =
    desc::record("ModlistModCard",
                 desc::doc("What the Mod DB and the mod library know about one mod of a modlist."),
                 desc::field("modId", &app::ModlistModCard::modId),
                 desc::field("name", &app::ModlistModCard::name),
                 desc::field("author", &app::ModlistModCard::author),
                 desc::field("side", &app::ModlistModCard::side),
                 desc::field("logoUrl", &app::ModlistModCard::logoUrl),
                 desc::field("pageUrl", &app::ModlistModCard::pageUrl),
                 desc::field("downloads", &app::ModlistModCard::downloads),
                 desc::field("installedVersion", &app::ModlistModCard::installedVersion,
                             desc::doc("Installed version, if installed.")),
                 desc::field("libraryVersions", &app::ModlistModCard::libraryVersions,
                             desc::doc("Versions kept in the mod library.")),
                 desc::field("notOnModDb", &app::ModlistModCard::notOnModDb,
                             desc::doc("Looked up and not on the Mod DB.")));

}  // namespace tovrin
