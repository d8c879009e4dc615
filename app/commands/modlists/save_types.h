// The records of saving the installed mods as a modlist: the save dialog's defaults
// (SaveDefaults with the DisabledMod entries left out of new lists), the request
// (SaveModlistRequest with its ConfigChoice entries) and the reply (SaveResult).
//
// Plain values; any thread. Declared once for JSON, the type registry and the TypeScript.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/describe/describe.h"
#include "core/modlists/store/modlist_summary.h"
#include "core/mods/configs/config_types.h"

namespace tovrin::app {

// One config the page asks to include. Being listed in the defaults is not enough: the path is
// checked again when saving, and one that leaves ModConfig turns into a warning.
struct ConfigChoice {
    std::string relativePath;
    // When absent, the choice is not tied to a disabled mod and the list entry takes its id from
    // the file's name without extension, lower-cased.
    std::optional<std::string> modId;
};

// The request carries no mods: they come from the installed ones at the time of saving.
struct SaveModlistRequest {
    // Trimmed before use; a name that is blank after that is refused.
    std::string name;
    std::optional<std::string> description;
    std::optional<std::string> gameVersion;
    std::optional<std::string> uploader;
    std::vector<ConfigChoice> configs;
    // When set, the list to replace is looked up by name with letter case ignored, and its link to
    // a published slot is kept.
    bool overwrite = false;
    std::optional<std::string> icon;
    std::optional<std::string> iconColor;
};

// The reply to a save that succeeded, possibly with some configs left out.
struct SaveResult {
    modlists::ModlistSummary saved;
    // Each entry is the path as requested, a colon and the reason. Configs skipped because their
    // mod is disabled do not appear here.
    std::vector<std::string> warnings;
};

// One mod id that has no active copy, listed once however many disabled copies are installed.
struct DisabledMod {
    // Trimmed, with the letter case of the first disabled copy; comparisons against it ignore
    // ASCII case.
    std::string modId;
    // Falls back to the id when the mod's own name is blank, so the dialog has something to show.
    std::string name;

    bool operator==(const DisabledMod&) const = default;
};

struct SaveDefaults {
    // Empty when the client settings can't be read.
    std::optional<std::string> uploader;
    std::optional<std::string> gameVersion;
    std::vector<mods::ConfigCandidate> configs;
    // Sorted by name with case ignored.
    std::vector<DisabledMod> disabledMods;
};

}  // namespace tovrin::app

namespace tovrin {

// The names in these records are written out as text beside the member pointers, so renaming a
// member does not rename its JSON field.
template <>
inline constexpr auto describe<app::ConfigChoice> = desc::record(
    "ConfigChoice", desc::doc("A config file picked in the save dialog."),
    desc::field("relativePath", &app::ConfigChoice::relativePath,
                desc::doc("Path under ModConfig, as listed by `modlist_save_defaults`.")),
    desc::field("modId", &app::ConfigChoice::modId));

template <>
inline constexpr auto describe<app::SaveModlistRequest> = desc::record(
    "SaveModlistRequest", desc::doc("What the save dialog sends."),
    desc::field("name", &app::SaveModlistRequest::name),
    desc::field("description", &app::SaveModlistRequest::description),
    desc::field("gameVersion", &app::SaveModlistRequest::gameVersion,
                desc::doc("`null` = the detected game version.")),
    desc::field("uploader", &app::SaveModlistRequest::uploader, desc::doc("\"Made by\".")),
    desc::field("configs", &app::SaveModlistRequest::configs),
    desc::field("overwrite", &app::SaveModlistRequest::overwrite,
                desc::doc("Replace an existing file with the same name.")),
    desc::field("icon", &app::SaveModlistRequest::icon,
                desc::doc("`null` keeps the icon of the file being replaced (if any).")),
    desc::field("iconColor", &app::SaveModlistRequest::iconColor,
                desc::doc("`null` keeps the colour of the file being replaced (if any).")));

template <>
inline constexpr auto describe<app::SaveResult> = desc::record(
    "SaveResult", desc::field("saved", &app::SaveResult::saved),
    desc::field("warnings", &app::SaveResult::warnings,
                desc::doc("Config files that couldn't be read (the rest were saved).")));

template <>
inline constexpr auto describe<app::DisabledMod> =
    desc::record("DisabledMod", desc::field("modId", &app::DisabledMod::modId),
                 desc::field("name", &app::DisabledMod::name));

template <>
inline constexpr auto describe<app::SaveDefaults> = desc::record(
    "SaveDefaults", desc::doc("What the save dialog starts with."),
    desc::field("uploader", &app::SaveDefaults::uploader,
                desc::doc("The player's name from clientsettings.json, used as \"Made by\".")),
    desc::field("gameVersion", &app::SaveDefaults::gameVersion,
                desc::doc("The detected game version.")),
    desc::field("configs", &app::SaveDefaults::configs,
                desc::doc("Config files in ModConfig, matched to installed mods where possible.")),
    desc::field("disabledMods", &app::SaveDefaults::disabledMods,
                desc::doc("Installed but disabled mods, which are excluded from new modlists.")));

}  // namespace tovrin
