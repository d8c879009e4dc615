// ModlistSummary: one stored list as the Modlists page shows it, with its views of the entries,
// the group, the followed online list and the published copy. `active`, `downloadsNeeded` and the
// online state of `subscription` are filled in by the modlist commands, which know the installed
// mods, the mod library and the community listing.
//
// Plain values; any thread. Declared once for JSON, the type registry and the TypeScript.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/describe/describe.h"
#include "core/modlists/groups/group_types.h"
#include "core/modlists/store/list_ids.h"

namespace tovrin::modlists {

// Only `modId` is plain; the other two members can be unset, which stays distinct from an empty
// version text or from `false`. Code that reads them has to handle the unset state as a third
// answer.
struct ModlistModView {
    std::string modId;
    std::optional<std::string> version;
    // Three states: true, false and unset. Look at the contained value, not at the optional as a
    // condition: an optional that holds `false` still counts as true there.
    std::optional<bool> isActive;

    // Compares member by member. Two unset versions are equal, but an unset version and an empty
    // text are not.
    bool operator==(const ModlistModView&) const = default;
};

// The element types are those of `LoadedGroup`, so a loaded group's members and conflicts fit here
// unchanged. Vectors compare in order: the same members in another order make two views unequal.
struct GroupView {
    std::vector<GroupMemberView> members;
    std::vector<GroupConflict> conflicts;

    bool operator==(const GroupView&) const = default;
};

struct SubscriptionView {
    std::string registryId;
    // Revisions are doubles, the same number type that TypeScript has. Whole numbers stay exact up
    // to 2^53, so comparing two revisions for equality is reliable in that range.
    double syncedRevision = 0;
    double remoteRevision = 0;
    // A stored flag, not one computed from the two revisions above. Code that changes a revision
    // has to set this as well, or the view contradicts itself.
    bool updateAvailable = false;
    bool sourceGone = false;

    bool operator==(const SubscriptionView&) const = default;
};

struct PublishedView {
    std::string registryId;
    double revision = 0;
    // Stored separately from `revision`; the default `false` reads the same as "compared and found
    // unchanged".
    bool changed = false;

    bool operator==(const PublishedView&) const = default;
};

// The optional members separate "does not apply" from "present but empty": an unset `group`
// differs from a `GroupView` without members, and the same goes for `subscription` and
// `published`. Test the optional before reading any of the three.
struct ModlistSummary {
    std::string id;
    ModlistKind kind = ModlistKind::Modlist;
    std::string fileName;
    std::string name;
    std::optional<std::string> description;
    std::optional<std::string> icon;
    std::optional<std::string> iconColor;
    std::optional<std::string> version;
    std::optional<std::string> gameVersion;
    std::optional<std::string> uploader;
    std::optional<double> modifiedMs;
    std::vector<ModlistModView> mods;
    std::uint32_t configCount = 0;
    bool hasVersions = false;
    std::optional<std::string> error;
    std::optional<GroupView> group;
    // Until the commands fill it in this is `false`, which cannot be told from a real "does not
    // match"; the 0 of `downloadsNeeded` has the same limit. Fill both in before relying on them.
    bool active = false;
    std::uint32_t downloadsNeeded = 0;
    std::optional<SubscriptionView> subscription;
    std::optional<PublishedView> published;

    // Covers every member, also those filled in later, so a summary can differ from its earlier
    // self although the list file is the same. The cost grows with the number of mods, as `mods`
    // is compared element by element.
    bool operator==(const ModlistSummary&) const = default;
};

}  // namespace tovrin::modlists

namespace tovrin {

// Fields are listed by hand as a text name and a member pointer. Renaming a member breaks the
// build here until the pointer is updated, but a newly added member is simply absent from the
// description until it gets its own `desc::field`, although `operator==` already compares it.
template <>
inline constexpr auto describe<modlists::ModlistModView> =
    desc::record("ModlistModView", desc::field("modId", &modlists::ModlistModView::modId),
                 desc::field("version", &modlists::ModlistModView::version),
                 desc::field("isActive", &modlists::ModlistModView::isActive));

template <>
inline constexpr auto describe<modlists::GroupView> =
    desc::record("GroupView", desc::field("members", &modlists::GroupView::members),
                 desc::field("conflicts", &modlists::GroupView::conflicts));

template <>
inline constexpr auto describe<modlists::SubscriptionView> = desc::record(
    "SubscriptionView", desc::field("registryId", &modlists::SubscriptionView::registryId),
    desc::field("syncedRevision", &modlists::SubscriptionView::syncedRevision),
    desc::field("remoteRevision", &modlists::SubscriptionView::remoteRevision),
    desc::field("updateAvailable", &modlists::SubscriptionView::updateAvailable),
    desc::field("sourceGone", &modlists::SubscriptionView::sourceGone,
                desc::doc("The author deleted the online modlist.")));

template <>
inline constexpr auto describe<modlists::PublishedView> =
    desc::record("PublishedView", desc::field("registryId", &modlists::PublishedView::registryId),
                 desc::field("revision", &modlists::PublishedView::revision),
                 desc::field("changed", &modlists::PublishedView::changed,
                             desc::doc("The file changed since it was last published.")));

// Kept after the descriptions of the nested views: an explicit specialisation has to be declared
// before the first use that would instantiate the template for that type.
template <>
inline constexpr auto describe<modlists::ModlistSummary> = desc::record(
    "ModlistSummary", desc::doc("One entry of the Modlists page."),
    desc::field("id", &modlists::ModlistSummary::id),
    desc::field("kind", &modlists::ModlistSummary::kind),
    desc::field("fileName", &modlists::ModlistSummary::fileName),
    desc::field("name", &modlists::ModlistSummary::name),
    desc::field("description", &modlists::ModlistSummary::description),
    desc::field("icon", &modlists::ModlistSummary::icon,
                desc::doc("Icon id of the icon picker; `null` = the kind's default icon.")),
    desc::field("iconColor", &modlists::ModlistSummary::iconColor,
                desc::doc("Colour theme id; `null` = default colours.")),
    desc::field("version", &modlists::ModlistSummary::version),
    desc::field("gameVersion", &modlists::ModlistSummary::gameVersion),
    desc::field("uploader", &modlists::ModlistSummary::uploader),
    desc::field("modifiedMs", &modlists::ModlistSummary::modifiedMs),
    desc::field("mods", &modlists::ModlistSummary::mods),
    desc::field("configCount", &modlists::ModlistSummary::configCount),
    desc::field("hasVersions", &modlists::ModlistSummary::hasVersions),
    desc::field("error", &modlists::ModlistSummary::error, desc::doc("The file couldn't be read.")),
    desc::field("group", &modlists::ModlistSummary::group),
    desc::field("active", &modlists::ModlistSummary::active,
                desc::doc("The installed mods match this list exactly.")),
    desc::field("downloadsNeeded", &modlists::ModlistSummary::downloadsNeeded,
                desc::doc("Mods that would have to be downloaded to load it: neither installed "
                          "nor in the mod library.")),
    desc::field("subscription", &modlists::ModlistSummary::subscription,
                desc::doc("A local copy of an online modlist.")),
    desc::field("published", &modlists::ModlistSummary::published,
                desc::doc("Published to one of the player's cloud slots.")));

// A summary carries every mod of its list: a list of 100,000 mods is written straight as text.
template <>
inline constexpr bool json_text_preferred<modlists::ModlistSummary> = true;

}  // namespace tovrin
