/*
 * Prepares a parsed modlist for use: it drops switched-off entries, works out the config files
 * from both places a list can hold them, and derives file names for them. Mod ids are matched
 * through lower_id, ignoring ASCII case, while results keep the id's own letter case. Listing and
 * counting config files share collect_configs and differ only in whether packed content is
 * unpacked. The path helpers at the end stand alone.
 */
#include "core/modlists/format/saved_modlist.h"

#include <algorithm>
#include <unordered_set>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/modlists/format/distinct_configs.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/format/packed_config.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin::modlists {

namespace {

// The lower-cased id serves only as a key for set lookups. An entry without a usable id gives none
// and so never matches another.
std::optional<std::string> lower_id(const std::optional<std::string>& mod_id) {
    auto id = mod_id_of(mod_id);
    if (id) *id = ascii_lowercase(*id);
    return id;
}

bool is_config_extension(std::string_view extension) {
    return equals_ignoring_ascii_case(extension, ".json") ||
           equals_ignoring_ascii_case(extension, ".yaml") ||
           equals_ignoring_ascii_case(extension, ".yml");
}

}  // namespace

void drop_inactive_entries(Modlist& list) {
    if (!list.mods) return;
    // Most lists keep every entry: nothing is moved for them.
    if (std::none_of(list.mods->begin(), list.mods->end(),
                     [](const ModlistMod& mod) { return mod.isActive == false; }))
        return;
    std::unordered_set<std::string> removed_ids;
    bool removed_any = false;
    std::vector<ModlistMod> kept;
    kept.reserve(list.mods->size());
    for (ModlistMod& mod : *list.mods) {
        // isActive is optional: an entry that leaves it out does not equal false and is kept.
        if (mod.isActive == false) {
            removed_any = true;
            if (auto id = lower_id(mod.modId)) removed_ids.insert(*id);
        } else {
            kept.push_back(std::move(mod));
        }
    }
    list.mods = std::move(kept);
    if (!removed_any) return;
    if (list.configurations) {
        // The kept ids are needed because a mod can be listed twice. If "Foo" was removed and
        // "foo" stays, the configuration for "foo" survives. Configurations without an id, or for
        // a mod no entry named, stay too.
        std::unordered_set<std::string> kept_ids;
        for (const ModlistMod& mod : *list.mods) {
            if (auto id = lower_id(mod.modId)) kept_ids.insert(*id);
        }
        std::erase_if(*list.configurations, [&](const ModlistConfig& config) {
            const auto id = lower_id(config.modId);
            return id && !kept_ids.contains(*id) && removed_ids.contains(*id);
        });
        if (list.configurations->empty()) list.configurations.reset();
    }
}

namespace {

// The config files of a list, with the older-shape contents unpacked or as they are.
std::vector<ModlistConfig> collect_configs(const Modlist& list, bool unpack) {
    // These pointers lead into list, which stays unchanged while they are in use.
    std::vector<const ModlistConfig*> with_id;
    std::unordered_set<std::string> config_ids;
    if (list.configurations) {
        for (const ModlistConfig& config : *list.configurations) {
            if (auto id = lower_id(config.modId)) {
                with_id.push_back(&config);
                config_ids.insert(*id);
            }
        }
    }
    std::vector<ModlistConfig> out;
    DistinctConfigs distinct(out);
    // content is dereferenced unchecked, so each caller must fill it in; both loops below do.
    auto add = [&](ModlistConfig file) {
        if (!file.content->empty()) distinct.add(std::move(file));
    };
    for (const ModlistMod* mod : distinct_entries(list)) {
        const std::string id = *mod_id_of(mod->modId);
        // A configurations entry replaces the older content even when its own content is empty;
        // the mod then yields no file, since add drops empty ones. Mod entries come out first and
        // configurations after them, whatever their order by id.
        if (config_ids.contains(ascii_lowercase(id)) || !mod->configurationContent) continue;
        add(ModlistConfig{
            id, legacy_config_file_name(mod->configurationFileName, id), std::nullopt,
            unpack ? decode_br64(*mod->configurationContent) : *mod->configurationContent});
    }
    for (const ModlistConfig* config : with_id) {
        // The dereference holds because with_id took in only entries for which lower_id found an
        // id.
        const std::string id = *mod_id_of(config->modId);
        add(ModlistConfig{id, legacy_config_file_name(config->fileName, id),
                          trimmed_text(config->relativePath), config->content.value_or("")});
    }
    return out;
}

}  // namespace

std::vector<ModlistConfig> modlist_configs(const Modlist& list) {
    return collect_configs(list, true);
}

std::size_t count_modlist_configs(const Modlist& list) {
    // Packed content is not empty as stored, so it counts even if it would unpack to an empty
    // text.
    return collect_configs(list, false).size();
}

std::string legacy_config_file_name(const std::optional<std::string>& file_name,
                                    std::string_view mod_id) {
    std::string_view name = file_name ? trim_white_space(*file_name) : std::string_view{};
    // Both separators are cut on every platform, so a Windows path in a shared list also loses its
    // folders elsewhere.
    if (const auto slash = name.find_last_of("/\\"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    std::string_view stem = name;
    std::string_view extension;
    // A leading dot starts no extension, so the whole name becomes the stem. "cfg/Mod.YAML" splits
    // into "Mod" and ".YAML", which is kept in its own case; "notes.txt" loses ".txt" and gets
    // ".json".
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos && dot != 0) {
        stem = name.substr(0, dot);
        extension = name.substr(dot);
    }
    // The empty fallback makes an unusable stem detectable, so that the mod id is tried before
    // "modconfig".
    std::string out = sanitize_file_name(stem, "");
    if (out.empty()) out = sanitize_file_name(mod_id, "modconfig");
    out += is_config_extension(extension) ? std::string(extension) : std::string(".json");
    return out;
}

bool path_has_extension(const std::filesystem::path& path, std::string_view extension) {
    const std::string name = path_text(path.filename());
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    return equals_ignoring_ascii_case(std::string_view(name).substr(dot + 1), extension);
}

std::string file_stem_text(const std::filesystem::path& path) {
    const std::string name = path_text(path.filename());
    // The last dot of ".." is not its first character, so without this check the stem would come
    // out as ".".
    if (name == "..") return name;
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace tovrin::modlists
