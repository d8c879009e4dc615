// The records of modlist groups: the group file (GroupDefinition), one member as shown
// (GroupMemberView), and a mod that members list differently (GroupConflict with its
// ConflictChoice entries).
//
// Plain values; any thread. The page's records are declared once for JSON, the type registry
// and the TypeScript.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/describe/describe.h"
#include "core/modlists/format/modlist.h"

namespace tovrin::modlists {

struct GroupDefinition {
    std::uint32_t schemaVersion = 1;  // always written as 1
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> icon;
    std::optional<std::string> iconColor;
    std::optional<std::string> version;
    std::optional<std::string> gameVersion;
    std::vector<std::string> members;  // references, relative to the group file's folder
    std::map<std::string, std::string> conflictResolutions;  // mod id → member reference

    bool operator==(const GroupDefinition&) const = default;
};

struct GroupMemberView {
    std::string reference;          // as stored in the group file
    std::optional<std::string> id;  // the member's list id when it is a stored list
    std::string name;
    bool missing = false;

    bool operator==(const GroupMemberView&) const = default;
};

struct ConflictChoice {
    std::string reference;
    std::string modlistName;
    std::optional<std::string> version;
    bool hasConfig = false;

    bool operator==(const ConflictChoice&) const = default;
};

struct GroupConflict {
    std::string modId;
    std::vector<ConflictChoice> choices;
    std::string selected;  // the reference of the member whose entry is used
    bool resolvedByUser = false;

    bool operator==(const GroupConflict&) const = default;
};

// A member that loaded, as the merge sees it.
struct LoadedMember {
    std::string reference;  // as stored
    std::string name;
    Modlist list;
};

}  // namespace tovrin::modlists

namespace tovrin {

// The group file's own form: absent texts are left out, members and conflictResolutions are
// always written, every missing key keeps its default.
template <>
inline constexpr auto describe<modlists::GroupDefinition> = desc::record(
    "GroupDefinition", desc::missing_fields_default,
    desc::field("schemaVersion", &modlists::GroupDefinition::schemaVersion),
    desc::field("name", &modlists::GroupDefinition::name, desc::omit_when_empty),
    desc::field("description", &modlists::GroupDefinition::description, desc::omit_when_empty),
    desc::field("icon", &modlists::GroupDefinition::icon, desc::omit_when_empty),
    desc::field("iconColor", &modlists::GroupDefinition::iconColor, desc::omit_when_empty),
    desc::field("version", &modlists::GroupDefinition::version, desc::omit_when_empty),
    desc::field("gameVersion", &modlists::GroupDefinition::gameVersion, desc::omit_when_empty),
    desc::field("members", &modlists::GroupDefinition::members),
    desc::field("conflictResolutions", &modlists::GroupDefinition::conflictResolutions));

template <>
inline constexpr auto describe<modlists::GroupMemberView> = desc::record(
    "GroupMemberView", desc::doc("One member of a modlist group."),
    desc::field("reference", &modlists::GroupMemberView::reference),
    desc::field("id", &modlists::GroupMemberView::id,
                desc::doc("The member's id when it is one of the stored modlists, for selecting "
                          "it.")),
    desc::field("name", &modlists::GroupMemberView::name),
    desc::field("missing", &modlists::GroupMemberView::missing));

template <>
inline constexpr auto describe<modlists::ConflictChoice> =
    desc::record("ConflictChoice", desc::field("reference", &modlists::ConflictChoice::reference),
                 desc::field("modlistName", &modlists::ConflictChoice::modlistName),
                 desc::field("version", &modlists::ConflictChoice::version),
                 desc::field("hasConfig", &modlists::ConflictChoice::hasConfig));

template <>
inline constexpr auto describe<modlists::GroupConflict> =
    desc::record("GroupConflict", desc::doc("A mod that several members list differently."),
                 desc::field("modId", &modlists::GroupConflict::modId),
                 desc::field("choices", &modlists::GroupConflict::choices),
                 desc::field("selected", &modlists::GroupConflict::selected,
                             desc::doc("Reference of the member whose entry is used.")),
                 desc::field("resolvedByUser", &modlists::GroupConflict::resolvedByUser,
                             desc::doc("The user picked it; otherwise it is the default choice.")));

}  // namespace tovrin
