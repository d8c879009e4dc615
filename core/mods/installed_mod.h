// The installed-mod record: one mod the game would load, where it lies, what its manifest says,
// what could not be read, and the problems the game will meet loading it. The records are the
// currency of the installed-mods code and of every neighbour that compares installed mods with
// the Mod DB, modlists and worlds.
//
// Plain values with no shared parts: every holder (a scan result, the zip scan cache, the
// installed-mods cache, a command's reply) owns its own deep copy. Declared once for JSON, the
// type registry and the page's TypeScript. Members carry their JSON names.
//
// Invariants kept by the code that fills the record: `key` equals `sourcePath`; `sizeBytes` is
// absent exactly for folders; `error` is set for loose code files and for every mod whose
// manifest could not be read, and such records still carry a `modId` and a `name` made from
// the file or folder name; a listed record never has an empty `modId`.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/describe/describe.h"

namespace tovrin::mods {

// The form in which a mod is installed.
enum class ModSourceKind { Folder, Zip, SourceCode, Assembly };

// One mod that another mod needs.
struct Dependency {
    std::string modId;    // as written in the manifest
    std::string version;  // minimum version, "*" or empty for any

    bool operator==(const Dependency&) const = default;
};

struct InstalledMod {
    std::string key;  // the full source path: stable for the page and for commands
    std::string modId;
    std::string name;
    std::optional<std::string> manifestName;
    std::optional<std::string> version;
    std::optional<std::string> networkVersion;
    std::optional<std::string> description;
    std::optional<std::string> website;
    std::vector<std::string> authors;
    std::vector<std::string> contributors;
    std::vector<Dependency> dependencies;
    std::optional<std::string> side;
    std::optional<bool> requiredOnClient;
    std::optional<bool> requiredOnServer;
    std::string sourcePath;
    ModSourceKind sourceKind = ModSourceKind::Folder;
    std::string fileName;
    std::optional<double> sizeBytes;
    std::optional<double> modifiedMs;
    std::optional<std::string> iconKey;
    std::optional<std::string> error;
    std::optional<std::string> loadError;
    std::vector<Dependency> missingDependencies;
    bool dependencyHasErrors = false;
    std::vector<std::string> duplicates;
    bool isActive = true;

    bool operator==(const InstalledMod&) const = default;
};

// A deep copy of all fields, for handing out a record found in a cache.
inline InstalledMod clone_scanned_mod(const InstalledMod& mod) { return mod; }

}  // namespace tovrin::mods

namespace tovrin {

template <>
inline constexpr auto describe<mods::ModSourceKind> = desc::enumeration(
    "ModSourceKind", desc::doc("The form in which a mod is installed."),
    desc::value(mods::ModSourceKind::Folder, "folder",
                desc::doc("A folder holding a modinfo.json.")),
    desc::value(mods::ModSourceKind::Zip, "zip", desc::doc("A zip file.")),
    desc::value(mods::ModSourceKind::SourceCode, "sourceCode",
                desc::doc("Loose `.cs` file: can't be managed without a modinfo.json.")),
    desc::value(mods::ModSourceKind::Assembly, "assembly",
                desc::doc("Loose `.dll` file: can't be managed without a modinfo.json.")));

template <>
inline constexpr auto describe<mods::Dependency> =
    desc::record("Dependency", desc::doc("A mod that another mod needs."),
                 desc::field("modId", &mods::Dependency::modId),
                 desc::field("version", &mods::Dependency::version,
                             desc::doc("Minimum version, `*` or empty for any.")));

template <>
inline constexpr auto describe<mods::InstalledMod> = desc::record(
    "InstalledMod", desc::doc("One installed mod as shown in the list."),
    desc::field("key", &mods::InstalledMod::key,
                desc::doc("Stable key for the UI and for commands: the full source path.")),
    desc::field("modId", &mods::InstalledMod::modId),
    desc::field("name", &mods::InstalledMod::name),
    desc::field("manifestName", &mods::InstalledMod::manifestName),
    desc::field("version", &mods::InstalledMod::version),
    desc::field("networkVersion", &mods::InstalledMod::networkVersion),
    desc::field("description", &mods::InstalledMod::description),
    desc::field("website", &mods::InstalledMod::website),
    desc::field("authors", &mods::InstalledMod::authors),
    desc::field("contributors", &mods::InstalledMod::contributors),
    desc::field("dependencies", &mods::InstalledMod::dependencies),
    desc::field("side", &mods::InstalledMod::side),
    desc::field("requiredOnClient", &mods::InstalledMod::requiredOnClient),
    desc::field("requiredOnServer", &mods::InstalledMod::requiredOnServer),
    desc::field("sourcePath", &mods::InstalledMod::sourcePath),
    desc::field("sourceKind", &mods::InstalledMod::sourceKind),
    desc::field("fileName", &mods::InstalledMod::fileName,
                desc::doc("File name (zip / cs / dll) or folder name.")),
    desc::field("sizeBytes", &mods::InstalledMod::sizeBytes,
                desc::doc("Size in bytes (zip and loose files; folders are not summed).")),
    desc::field("modifiedMs", &mods::InstalledMod::modifiedMs,
                desc::doc("Last modified, milliseconds since the Unix epoch.")),
    desc::field("iconKey", &mods::InstalledMod::iconKey,
                desc::doc("Key under which the icon protocol serves the mod's icon.")),
    desc::field("error", &mods::InstalledMod::error,
                desc::doc("Problem reading the mod itself (bad zip, missing modinfo.json, ...).")),
    desc::field("loadError", &mods::InstalledMod::loadError,
                desc::doc("Problem the game will hit when loading (duplicate, missing/broken "
                          "dependency).")),
    desc::field("missingDependencies", &mods::InstalledMod::missingDependencies),
    desc::field("dependencyHasErrors", &mods::InstalledMod::dependencyHasErrors),
    desc::field("duplicates", &mods::InstalledMod::duplicates,
                desc::doc("Other installed copies of the same mod id (source paths).")),
    desc::field("isActive", &mods::InstalledMod::isActive,
                desc::doc("From clientsettings.json `disabledMods`.")));

}  // namespace tovrin
