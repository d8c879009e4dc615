// Reading a modinfo.json text into a ModManifest, and applying it to a record.

#include "core/mods/manifest.h"

#include "core/json/json.h"
#include "core/mods/unicode_case.h"
#include "core/text/white_space.h"

namespace tovrin::mods {

namespace {

using json::Json;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Mods list a version per game version in `versionmap`; the entry for this game line wins.
constexpr std::string_view kPreferredGameLine = "1.21";

// The first member, in document order, whose key equals `key` ignoring ASCII case.
const Json* find_key(const Json& object, std::string_view key) {
    // Scans linearly, so of "ModId" and "modid" the earlier one wins. The pointer aims into
    // `object` and is good only while that document lives unchanged.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (equals_ignoring_ascii_case(it.key(), key)) return &it.value();
    }
    return nullptr;
}

// Blank text is returned as it is, so a caller for whom blank means missing must test for that
// itself.
std::optional<std::string> string_as_written(const Json& object, std::string_view key) {
    const Json* value = find_key(object, key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

// "  Foo " gives "Foo", while "   " gives nothing, the same as a missing key.
std::optional<std::string> non_blank_trimmed(const Json& object, std::string_view key) {
    const auto text = string_as_written(object, key);
    if (!text || is_blank(*text)) return std::nullopt;
    return std::string(trim_white_space(*text));
}

// Only a JSON true or false counts: the string "true" or the number 1 gives nothing, which stays
// distinct from false.
std::optional<bool> boolean(const Json& object, std::string_view key) {
    const Json* value = find_key(object, key);
    if (value == nullptr || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

// Elements of other types are skipped: ["Ann", 3, "Bo"] gives Ann and Bo. A bare string in place
// of the array gives an empty list, not a list of one.
std::vector<std::string> string_elements(const Json& object, std::string_view key) {
    std::vector<std::string> out;
    const Json* value = find_key(object, key);
    if (value == nullptr || !value->is_array()) return out;
    for (const auto& element : *value) {
        if (element.is_string()) out.push_back(element.get<std::string>());
    }
    return out;
}

// A member whose value is not a string still counts as a dependency, with an empty version that
// accepts any. So {"a": "1.2.0", "b": 3} gives a at 1.2.0 and b with "".
std::vector<Dependency> dependencies(const Json& object) {
    std::vector<Dependency> out;
    const Json* value = find_key(object, "dependencies");
    if (value == nullptr || !value->is_object()) return out;
    for (auto it = value->begin(); it != value->end(); ++it) {
        out.push_back(Dependency{it.key(), it->is_string() ? it->get<std::string>() : ""});
    }
    return out;
}

// `version` when it is a string (even a blank one), else the pick from `versionmap`.
std::optional<std::string> version_candidate(const Json& object) {
    // A blank string ends the search here, and read_manifest_object then leaves the version unset
    // even if a `versionmap` exists. A value of another type, such as the number 2, falls through
    // to the map.
    if (auto version = string_as_written(object, "version")) return version;
    const Json* map = find_key(object, "versionmap");
    if (map == nullptr || !map->is_object()) return std::nullopt;
    std::optional<std::string> last_string;
    std::optional<std::string> last_preferred;
    for (auto it = map->begin(); it != map->end(); ++it) {
        if (!it->is_string()) continue;
        last_string = it->get<std::string>();
        // The game line may stand anywhere in the key, and later matches replace earlier ones.
        // With "1.20": "1.0", "1.21.1": "2.0", "1.21.4": "2.1", "1.22": "3.0" the pick is 2.1;
        // without the two 1.21 keys it is 3.0, the last string.
        if (it.key().find(kPreferredGameLine) != std::string::npos) last_preferred = last_string;
    }
    return last_preferred ? last_preferred : last_string;
}

// The order of the first steps matters: the name is settled before the id, because the id may be
// made from it, and the name falls back to the id only after that.
ModManifest read_manifest_object(const Json& object, std::string_view fallback_name) {
    ModManifest manifest;
    manifest.manifestName = non_blank_trimmed(object, "name");
    manifest.name = manifest.manifestName.value_or(std::string(trim_white_space(fallback_name)));

    const auto mod_id = string_as_written(object, "modid");
    // The blank test only chooses the source: a usable `modid` keeps its letter case and any
    // surrounding spaces.
    manifest.modId = mod_id && !is_blank(*mod_id) ? *mod_id : mod_id_from_name(manifest.name);

    const auto version = version_candidate(object);
    if (version && !is_blank(*version)) manifest.version = version;

    // Reached with a blank name when both the manifest's name and the fallback are blank. The id
    // is never blank by now, since mod_id_from_name gives at least "mod", so the name ends up
    // non-blank too.
    if (is_blank(manifest.name)) manifest.name = manifest.modId;

    manifest.networkVersion = string_as_written(object, "networkversion");
    manifest.description = string_as_written(object, "description");
    manifest.website = string_as_written(object, "website");
    manifest.authors = string_elements(object, "authors");
    manifest.contributors = string_elements(object, "contributors");
    manifest.dependencies = dependencies(object);
    manifest.iconPath = string_as_written(object, "iconpath");
    manifest.side = string_as_written(object, "side");
    manifest.requiredOnClient = boolean(object, "requiredonclient");
    manifest.requiredOnServer = boolean(object, "requiredonserver");
    return manifest;
}

}  // namespace

Result<ModManifest, std::string> parse_modinfo(std::string_view text,
                                               std::string_view fallback_name) {
    // A loop, because a text may start with more than one mark. On a text shorter than the mark,
    // substr returns what there is, the comparison fails and the loop ends.
    while (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());

    auto document = json::parse_json(text);
    if (!document.ok()) {
        // Hand-written manifests often need the lenient reader; the strict error is of no use.
        document = json::parse_json5(text);
        if (!document.ok()) return Err{"Invalid modinfo.json: " + document.error().text()};
    }
    // An array or a bare number parses without error, so it is refused here; find_key reads member
    // keys and needs an object.
    if (!document->is_object()) return Err{std::string("Invalid modinfo.json: expected an object")};
    return read_manifest_object(*document, fallback_name);
}

// Fields the manifest lacks are overwritten too: an absent version clears the one `mod` had. A
// field added to both structs reaches the record only if it is also copied here.
InstalledMod apply_manifest(InstalledMod mod, const ModManifest& manifest) {
    mod.modId = manifest.modId;
    mod.name = manifest.name;
    mod.manifestName = manifest.manifestName;
    mod.version = manifest.version;
    mod.networkVersion = manifest.networkVersion;
    mod.description = manifest.description;
    mod.website = manifest.website;
    mod.authors = manifest.authors;
    mod.contributors = manifest.contributors;
    mod.dependencies = manifest.dependencies;
    mod.side = manifest.side;
    mod.requiredOnClient = manifest.requiredOnClient;
    mod.requiredOnServer = manifest.requiredOnServer;
    return mod;
}

}  // namespace tovrin::mods
