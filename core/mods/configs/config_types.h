// The records of the mod configuration files under the data folder's "ModConfig": a file that
// could be listed (ConfigCandidate), one file as read (ConfigDocument, with its syntax
// ConfigFormat), and the reply of reading or saving one (ConfigFile, with the undo copy's text).
//
// Plain values; any thread. Declared once for JSON, the type registry and the page's TypeScript.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/describe/describe.h"

namespace tovrin::mods {

// The syntax of a configuration file: YAML for the extensions "yaml" and "yml" (any case), JSON
// for every other file.
enum class ConfigFormat { Json, Yaml };

struct ConfigDocument {
    std::string relativePath;  // under ModConfig after normalizing, segments joined with "/"
    ConfigFormat format = ConfigFormat::Json;
    std::string text;                       // the whole file as read, a byte-order mark included
    std::optional<std::string> tree;        // the parsed JSON as compact text; none for YAML
    std::optional<std::string> parseError;  // "Not valid JSON: ..." or "Not valid YAML: ..."

    bool operator==(const ConfigDocument&) const = default;
};

struct ConfigFile {
    ConfigDocument document;              // the file as it now is on disk
    std::optional<std::string> previous;  // the undo copy's text

    bool operator==(const ConfigFile&) const = default;
};

struct ConfigCandidate {
    std::string relativePath;            // under ModConfig, with "/"
    std::optional<std::string> modId;    // the installed mod it most likely belongs to
    std::optional<std::string> modName;  // that mod's name
    double sizeBytes = 0;

    bool operator==(const ConfigCandidate&) const = default;
};

// The previous major version's record of which configuration file belongs to which mod.
struct LegacyConfigPath {
    std::string modId;  // ASCII letters lower-cased
    std::filesystem::path path;
};

}  // namespace tovrin::mods

namespace tovrin {

template <>
inline constexpr auto describe<mods::ConfigFormat> = desc::enumeration(
    "ConfigFormat", desc::doc("The syntax of a mod configuration file."),
    desc::value(mods::ConfigFormat::Json, "json"), desc::value(mods::ConfigFormat::Yaml, "yaml"));

template <>
inline constexpr auto describe<mods::ConfigDocument> = desc::record(
    "ConfigDocument", desc::doc("One mod configuration file."),
    desc::field("relativePath", &mods::ConfigDocument::relativePath,
                desc::doc("Path under ModConfig, with `/`.")),
    desc::field("format", &mods::ConfigDocument::format),
    desc::field("text", &mods::ConfigDocument::text),
    desc::field("tree", &mods::ConfigDocument::tree,
                desc::doc("Parsed JSON for the tree editor (`null` for YAML or when the file "
                          "doesn't parse).")),
    desc::field("parseError", &mods::ConfigDocument::parseError));

template <>
inline constexpr auto describe<mods::ConfigFile> = desc::record(
    "ConfigFile", desc::doc("A mod configuration file with its undo copy."),
    desc::field("document", &mods::ConfigFile::document),
    desc::field("previous", &mods::ConfigFile::previous,
                desc::doc("The file as it was before the last save here (for undo).")));

template <>
inline constexpr auto describe<mods::ConfigCandidate> =
    desc::record("ConfigCandidate", desc::doc(" A config file that could go into a saved modlist."),
                 desc::field("relativePath", &mods::ConfigCandidate::relativePath,
                             desc::doc("Path under ModConfig, with `/`.")),
                 desc::field("modId", &mods::ConfigCandidate::modId,
                             desc::doc("Installed mod it most likely belongs to.")),
                 desc::field("modName", &mods::ConfigCandidate::modName),
                 desc::field("sizeBytes", &mods::ConfigCandidate::sizeBytes));

}  // namespace tovrin
