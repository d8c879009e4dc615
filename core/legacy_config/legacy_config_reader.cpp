// Reading "TovrinConfiguration.json". The previous version wrote loose JSON that players also
// edited by hand, so it is read as JSON or JSON5, and every value of an unexpected type or blank
// counts as absent instead of failing the file.
#include <cstdint>
#include <limits>
#include <string>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/legacy_config/legacy_config.h"
#include "core/legacy_config/legacy_palette.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin {

namespace {

namespace fs = std::filesystem;
using json::Json;
using json::trimmed_json_string_field;

// Reads the old configuration file into a LegacyConfig, tolerating odd content. read_legacy_config
// loads and parses the text, then legacy_config_from_json finds the active profile and fills the
// fields through small readers that return an empty value for a missing or mistyped member.
// Folders, shortcut, target version and the two mod lists come from the active profile first and
// the top level second; the remaining settings come from the top level. The helpers pass around
// pointers into the parsed document, so it must stay alive until the config is built.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
// The previous version's spelling of the any-version target.
constexpr std::string_view legacy_target_latest = "__target_latest__";

// Null covers three cases alike: the outer value is no object, the key is missing, or the member
// is not an object. The pointer refers into the given document.
const Json* object_member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    const auto member = object.find(key);
    if (member == object.end() || !member->is_object()) return nullptr;
    return &*member;
}

// There is no conversion: the text "true" or the number 1 counts as absent.
std::optional<bool> bool_field(const Json& object, std::string_view key) {
    const auto member = object.find(key);
    if (member == object.end() || !member->is_boolean()) return std::nullopt;
    return member->get<bool>();
}

// Negative numbers, fractions and numbers written as text count as absent, while 0 is a real value
// and is kept.
std::optional<std::uint32_t> count_field(const Json& object, std::string_view key) {
    const auto member = object.find(key);
    if (member == object.end() || !member->is_number_unsigned()) return std::nullopt;
    const auto value = member->get<std::uint64_t>();
    // Clamped before narrowing, so 5000000000 becomes 4294967295 instead of wrapping round to
    // 705032704.
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

std::optional<fs::path> path_field(const Json& object, std::string_view key) {
    auto text = trimmed_json_string_field(object, key);
    if (!text) return std::nullopt;
    // Going through u8string makes the path constructor read the bytes as UTF-8 on every system; a
    // plain std::string would be read in the native narrow encoding, which on Windows may differ.
    return fs::path(std::u8string(text->begin(), text->end()));
}

std::optional<std::string> target_field(const Json& object) {
    auto target = trimmed_json_string_field(object, "targetGameVersionOverride");
    // An absent target compares unequal to the marker and is returned as absent by the last line.
    if (target == legacy_target_latest) return std::string(TARGET_LATEST);
    return target;
}

// The reverse of path_field: profiles store folders as UTF-8 text, whatever the platform's native
// path encoding.
std::string path_as_text(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The active profile's member of "gameProfiles": the exact name, else the first that matches it
// ignoring ASCII case, else "Default".
const Json* find_active_profile(const Json& profiles, const std::string& active) {
    // The exact name has to be tried first: with both "main" and "Main" present, the loop below
    // could settle on the wrong one.
    if (const auto exact = profiles.find(active); exact != profiles.end()) return &*exact;
    for (auto member = profiles.begin(); member != profiles.end(); ++member) {
        if (equals_ignoring_ascii_case(member.key(), active)) return &*member;
    }
    if (const auto fallback = profiles.find("Default"); fallback != profiles.end()) {
        return &*fallback;
    }
    // Null makes the caller read the top level alone.
    return nullptr;
}

// A member of `key` that is a non-empty object in the active profile, else the top level's.
const Json* profile_or_top_map(const Json* profile, const Json& root, std::string_view key) {
    if (profile) {
        const Json* own = object_member(*profile, key);
        // An empty object counts as not set, so {} in the profile gives way to the top level. A
        // non-empty one replaces the top-level map as a whole; the two are not merged.
        if (own && !own->empty()) return own;
    }
    return object_member(root, key);
}

std::map<std::string, std::string> skipped_versions(const Json* skipped) {
    std::map<std::string, std::string> out;
    if (!skipped) return out;
    for (const auto& [key, value] : skipped->items()) {
        if (!value.is_string()) continue;
        // Ids are trimmed and lower-cased so they match however the player typed them: " MyMod "
        // becomes "mymod". When two keys end up as the same id, the later one wins.
        const std::string id = ascii_lowercase(trim_white_space(key));
        const std::string_view version = trim_white_space(value.get_ref<const std::string&>());
        if (id.empty() || version.empty()) continue;
        out.insert_or_assign(id, std::string(version));
    }
    return out;
}

std::vector<std::string> bulk_exclusions(const Json* exclusions) {
    std::vector<std::string> out;
    if (!exclusions) return out;
    for (const auto& [key, value] : exclusions->items()) {
        // A mod is excluded by the value true; false or any other type leaves it out of the list.
        if (!value.is_boolean() || !value.get<bool>()) continue;
        const std::string_view id = trim_white_space(key);
        if (!id.empty()) out.push_back(ascii_lowercase(id));
    }
    return out;
}

std::optional<std::string> theme_field(const Json& root) {
    const auto theme = trimmed_json_string_field(root, "colorTheme");
    if (!theme) return std::nullopt;
    const std::string lower = ascii_lowercase(*theme);
    if (lower == "dark" || lower == "light" || lower == "custom") return lower;
    // Any other non-blank name falls back to "darkVs", so a caller sees one of four known themes.
    // An absent or blank theme stays absent, which keeps "not set" apart from "unknown".
    return std::string("darkVs");
}

std::map<std::string, std::string> palette_of(const Json& root,
                                              const std::optional<std::string>& theme) {
    // The choice depends on the key being present, not on its type: a "customThemePalette" that is
    // not an object gives an empty palette and does not fall back to "themePalette".
    const bool custom = theme == "custom" && root.contains("customThemePalette");
    const Json* palette = object_member(root, custom ? "customThemePalette" : "themePalette");
    std::map<std::string, std::string> out;
    if (!palette) return out;
    for (const auto& [key, value] : palette->items()) {
        if (!value.is_string()) continue;
        auto colour = legacy_palette_colour(value.get_ref<const std::string&>());
        // A colour that cannot be converted drops this entry alone. When two keys map to the same
        // name, the later one wins.
        if (colour) out.insert_or_assign(legacy_palette_name(key), std::move(*colour));
    }
    return out;
}

// Takes values from the member alone, with no fallback to the top level as the active profile has.
// A member that is not an object still gives a profile, with just its name filled in.
Profile other_profile(const std::string& name, const Json& member) {
    Profile profile;
    profile.name = name;
    if (!member.is_object()) return profile;
    if (auto path = path_field(member, "gameDirectory"))
        profile.game_directory = path_as_text(*path);
    if (auto path = path_field(member, "dataDirectory"))
        profile.data_directory = path_as_text(*path);
    profile.target_game_version = target_field(member);
    if (auto path = path_field(member, "customShortcutPath")) {
        profile.custom_shortcut_path = path_as_text(*path);
    }
    return profile;
}

}  // namespace

// The active profile must be settled first, because the fields after it depend on that choice; the
// order of the plain top-level fields does not matter.
LegacyConfig legacy_config_from_json(const Json& root) {
    LegacyConfig config;
    if (auto active = trimmed_json_string_field(root, "activeGameProfile")) {
        config.active_profile = std::move(*active);
    }
    // Past this point root is known to be an object, which the field readers that call find on it
    // rely on.
    if (!root.is_object()) return config;

    const Json* profiles = object_member(root, "gameProfiles");
    const Json* active = profiles ? find_active_profile(*profiles, config.active_profile) : nullptr;
    // A profile such as "Main": 5 is treated like a missing one, so read is never handed a
    // non-object profile.
    if (active && !active->is_object()) active = nullptr;

    // A folder, shortcut or target from the active profile, else from the top level.
    auto from_profile_or_top = [&](auto read) {
        // The fallback works per field: a profile with a game folder but a blank data folder keeps
        // its own game folder and takes the data folder from the top level.
        if (active) {
            if (auto own = read(*active)) return own;
        }
        return read(root);
    };
    config.game_directory =
        from_profile_or_top([](const Json& o) { return path_field(o, "gameDirectory"); });
    config.data_directory =
        from_profile_or_top([](const Json& o) { return path_field(o, "dataDirectory"); });
    config.custom_shortcut_path =
        from_profile_or_top([](const Json& o) { return path_field(o, "customShortcutPath"); });
    config.target_game_version = from_profile_or_top(target_field);

    config.skipped_mod_versions =
        skipped_versions(profile_or_top_map(active, root, "skippedModVersions"));
    config.bulk_update_exclusions =
        bulk_exclusions(profile_or_top_map(active, root, "bulkUpdateModExclusions"));

    config.require_exact_version_match = bool_field(root, "requireExactVsVersionMatch");
    config.disable_internet_access = bool_field(root, "disableInternetAccess");
    config.cache_all_versions_locally = bool_field(root, "cacheAllVersionsLocally");
    config.automatic_data_backups = bool_field(root, "automaticDataBackupsEnabled");
    config.maximum_data_backups = count_field(root, "maximumDataBackups");
    config.custom_data_backup_location =
        trimmed_json_string_field(root, "customDataBackupLocation");
    config.theme = theme_field(root);
    // Needs config.theme from the line above, in its normalised form: "Custom" has already become
    // "custom", which palette_of compares with.
    config.palette = palette_of(root, config.theme);

    if (profiles) {
        for (const auto& [name, member] : profiles->items()) {
            // Ignores case as find_active_profile does, so with "Main" active a member named
            // "main" is not listed as another profile.
            if (equals_ignoring_ascii_case(name, config.active_profile)) continue;
            config.other_profiles.push_back(other_profile(name, member));
        }
    }
    return config;
}

Result<std::optional<LegacyConfig>> read_legacy_config(const fs::path& manager_dir) {
    const fs::path file = manager_dir / legacy_config_file_name;
    auto text = read_text_file(file);
    if (!text.ok()) {
        // A missing file is the normal case for anyone who never used the previous version, so it
        // is a successful empty result; other read errors go to the caller.
        if (text.error().io_kind() == IoKind::NotFound) return std::optional<LegacyConfig>{};
        return Err{std::move(text).error()};
    }
    // A view into text, so text must live until parsing is done. The loop removes repeated marks
    // as well as a single one, since a mark left at the front would reach the parser as content.
    std::string_view content = *text;
    while (content.starts_with(byte_order_mark)) content.remove_prefix(byte_order_mark.size());
    auto root = json::parse_json_or_json5(content);
    // The parser knows nothing of the file, so its message is wrapped together with the path here.
    if (!root.ok()) return Err{parse_error(file, root.error().text())};
    return std::optional<LegacyConfig>{legacy_config_from_json(*root)};
}

}  // namespace tovrin
