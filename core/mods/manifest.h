// The mod manifest reader: a `modinfo.json` text, written by hand by a mod's author, turned into a
// `ModManifest` the scan can always use, or into one error text that the scan stores on the mod.
// Authors write every shape: byte-order marks, comments and trailing commas, keys in any letter
// case, values of the wrong type, `versionmap` instead of `version`, no `modid`. Wrong types,
// missing keys and blank values give defaults; only a text that is neither JSON nor JSON5, or whose
// top level is not an object, is an error.
//
// Keys are looked up ignoring ASCII case, taking the first member in document order whose key
// matches; a value of the wrong type then counts as absent (a later spelling is never consulted).
// "As written" below means the string exactly as the manifest holds it, untrimmed.
//
// Touches no file; holds no state; pure functions, any thread. Nothing is logged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mods/installed_mod.h"
#include "core/result.h"

namespace tovrin::mods {

struct ModManifest {
    std::string modId;  // `modid` as written when not blank, else made from `name`
    std::string name;   // `name` trimmed when not blank, else the trimmed fallback, else `modId`
    std::optional<std::string> manifestName;  // `name` trimmed, when not blank
    std::optional<std::string> version;       // `version`, else chosen from `versionmap`
    std::optional<std::string> networkVersion;
    std::optional<std::string> description;
    std::optional<std::string> website;
    std::vector<std::string> authors;       // the string elements, in order
    std::vector<std::string> contributors;  // the string elements, in order
    std::vector<Dependency> dependencies;   // one per member of the object, in document order
    std::optional<std::string> iconPath;    // only used to find the icon
    std::optional<std::string> side;
    std::optional<bool> requiredOnClient;
    std::optional<bool> requiredOnServer;
};

// Reads a manifest. `fallback_name` is the name the mod is known by when the manifest has no
// usable `name` (a zip's file name without extension, or a folder's name). Errors:
// "Invalid modinfo.json: expected an object" and "Invalid modinfo.json: {}" with the JSON5
// reader's description of the failure.
Result<ModManifest, std::string> parse_modinfo(std::string_view text,
                                               std::string_view fallback_name);

// A mod id made from a name, never empty: letters in lower case, digits kept ("m" in front when
// the id would start with one), everything else dropped; "mod" when nothing is left.
std::string mod_id_from_name(std::string_view name);

// `mod` with its manifest fields (`modId` to `requiredOnServer`, without `iconPath`) replaced by
// the manifest's; every other field kept.
InstalledMod apply_manifest(InstalledMod mod, const ModManifest& manifest);

}  // namespace tovrin::mods
