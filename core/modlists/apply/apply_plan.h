// What loading a modlist into the data folder would do (ApplyPlan) and how a list is loaded
// (LoadMode). The plan's config files travel with it to the apply command but never to the page.
//
// Plain values; any thread. Declared once for JSON, the type registry and the TypeScript.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/describe/describe.h"
#include "core/describe/json_enum_object.h"
#include "core/modlists/format/modlist.h"

namespace tovrin::modlists {

// Holds the outcome of planning a modlist load as plain lists of installs, version changes,
// removals and on/off states, together with the mode that shaped them. The structs carry data
// only; nothing here acts on it. The descriptions in the lower half name the fields of the JSON
// form by hand, so a new member needs an entry there too, unless it is meant to stay out as
// configs does.
enum class LoadMode { Replace, Add, StatesOnly };

// Made for a listed mod with no installed copy, so the id is the list's own spelling and there is
// no key or name to give.
struct PlannedInstall {
    std::string modId;
    std::optional<std::string> version;  // none: the newest release for the target game version

    bool operator==(const PlannedInstall&) const = default;
};

// Made for an installed mod whose version differs from the listed one. The id and name are those
// of the installed copy, so their letter case may differ from the list's.
struct PlannedVersionChange {
    std::string key;  // the installed mod's full source path
    std::string modId;
    std::string name;
    // None when the installed mod has no version; a listed version then always counts as a change.
    std::optional<std::string> from;
    std::string to;

    bool operator==(const PlannedVersionChange&) const = default;
};

// Names one installed copy to remove. Copies that share a mod id each get their own record, and
// the key tells them apart.
struct PlannedModRef {
    std::string key;
    std::string modId;
    std::string name;

    bool operator==(const PlannedModRef&) const = default;
};

// The state a mod should end up in, not a change: it is also recorded when the mod is already in
// that state.
struct PlannedState {
    std::string modId;
    bool active = false;

    bool operator==(const PlannedState&) const = default;
};

// A listed mod that is not installed goes to install; an installed one goes to changeVersion or
// skipped when its version differs, and to neither when it matches. remove is filled only in
// Replace mode, from installed mods the list doesn't name.
struct ApplyPlan {
    std::vector<PlannedInstall> install;
    std::vector<PlannedVersionChange> changeVersion;
    std::vector<PlannedModRef> remove;
    std::vector<PlannedState> states;
    // None leaves the setting alone, while an empty vector replaces it with an empty list, so the
    // two must not be treated alike.
    std::optional<std::vector<std::string>> disabledEntries;
    // Finished texts for display, not ids, such as "Some Mod (wants 1.2.0, can't change a loose
    // file)".
    std::vector<std::string> skipped;
    // New installs are not counted here, although they have records in states.
    std::uint32_t toggles = 0;
    std::vector<ModlistConfig> configs;  // not part of the page's form

    bool operator==(const ApplyPlan&) const = default;
};

}  // namespace tovrin::modlists

namespace tovrin {

// The quoted texts are the values used in JSON. Renaming a C++ value leaves them as they are,
// while changing a text changes what the other side has to send.
template <>
inline constexpr auto describe<modlists::LoadMode> = desc::enumeration(
    "LoadMode", desc::doc("How a modlist is loaded."),
    desc::value(modlists::LoadMode::Replace, "replace",
                desc::doc("Make the installed mods match the list: install missing mods, switch "
                          "versions, set on and off, and move mods that are not in the list to "
                          "the recycle bin.")),
    desc::value(modlists::LoadMode::Add, "add",
                desc::doc("Install missing mods, switch versions, set on and off, keep "
                          "everything else.")),
    desc::value(modlists::LoadMode::StatesOnly, "statesOnly",
                desc::doc("Only switch installed mods on or off; nothing is downloaded or "
                          "removed.")));

template <>
inline constexpr bool reads_variant_object<modlists::LoadMode> = true;

template <>
inline constexpr auto describe<modlists::PlannedInstall> = desc::record(
    "PlannedInstall", desc::field("modId", &modlists::PlannedInstall::modId),
    desc::field("version", &modlists::PlannedInstall::version,
                desc::doc("`null` = the newest release for the target game version.")));

template <>
inline constexpr auto describe<modlists::PlannedVersionChange> =
    desc::record("PlannedVersionChange", desc::field("key", &modlists::PlannedVersionChange::key),
                 desc::field("modId", &modlists::PlannedVersionChange::modId),
                 desc::field("name", &modlists::PlannedVersionChange::name),
                 desc::field("from", &modlists::PlannedVersionChange::from),
                 desc::field("to", &modlists::PlannedVersionChange::to));

template <>
inline constexpr auto describe<modlists::PlannedModRef> =
    desc::record("PlannedModRef", desc::field("key", &modlists::PlannedModRef::key),
                 desc::field("modId", &modlists::PlannedModRef::modId),
                 desc::field("name", &modlists::PlannedModRef::name));

template <>
inline constexpr auto describe<modlists::PlannedState> =
    desc::record("PlannedState", desc::field("modId", &modlists::PlannedState::modId),
                 desc::field("active", &modlists::PlannedState::active));

// The page's form: the config files to write stay on this side.
template <>
inline constexpr auto describe<modlists::ApplyPlan> = desc::record(
    "ApplyPlan", desc::doc("What loading a modlist would change."),
    desc::field("install", &modlists::ApplyPlan::install),
    desc::field("changeVersion", &modlists::ApplyPlan::changeVersion),
    desc::field("remove", &modlists::ApplyPlan::remove),
    desc::field("states", &modlists::ApplyPlan::states,
                desc::doc("On or off per mod id, applied after the installs, only for mods that "
                          "end up installed.")),
    desc::field("disabledEntries", &modlists::ApplyPlan::disabledEntries,
                desc::doc("For old lists without per-mod states: replaces the `disabledMods` "
                          "list of clientsettings.json.")),
    desc::field("skipped", &modlists::ApplyPlan::skipped,
                desc::doc("Mods whose version would change but can't (loose source or library "
                          "files).")),
    desc::field("toggles", &modlists::ApplyPlan::toggles,
                desc::doc("Installed mods that change state.")));

}  // namespace tovrin
