/*
 * Saves the enabled mods as a modlist and supplies the save dialog's starting values. Both
 * commands work from the mods snapshot and disabled_mod_list, so what the dialog shows as left out
 * follows the same rule as the save. Saving reads the picked configs first, then settles which
 * stored list is being replaced, builds the new list, carries over what the old one must pass on,
 * and writes. A config that can't be read becomes a warning in the reply, while a failed write
 * ends the command with an error.
 */
#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "app/bridge/command_declaration.h"
#include "app/commands/modlists/modlist_commands.h"
#include "app/commands/modlists/save_choices.h"
#include "app/state/environment_cache.h"
#include "core/clientsettings/client_settings.h"
#include "core/fsutil.h"
#include "core/modlists/apply/plan_apply.h"
#include "core/modlists/format/saved_modlist.h"
#include "core/modlists/store/list_files.h"
#include "core/modlists/store/list_summaries.h"
#include "core/modlists/store/shared_files.h"
#include "core/modlists/store/stored_list.h"
#include "core/mods/configs/config_candidates.h"
#include "core/mods/configs/config_paths.h"
#include "core/mods/unicode_case.h"
#include "core/text/white_space.h"

namespace tovrin::app {

namespace {

namespace fs = std::filesystem;
using modlists::ModlistConfig;
using modlists::ModlistKind;

// The system's words for a failed read, without the path the warning already names.
std::string io_words(const CoreError& error) {
    // get_if yields null for the other kinds of error, which then give their full text.
    if (const auto* io = std::get_if<CoreError::Io>(&error.detail)) return io->source.text;
    return error.text();
}

std::vector<mods::InstalledMod> active_mods(std::vector<mods::InstalledMod> installed) {
    std::erase_if(installed, [](const mods::InstalledMod& mod) { return !mod.isActive; });
    return installed;
}

// One picked config file read as the list will carry it, or the warning that replaces it. A path
// that leaves ModConfig, also through a link, is refused: a list may be published.
Result<ModlistConfig, std::string> read_config_choice(const fs::path& data_dir,
                                                      const ConfigChoice& choice) {
    // The normalized form is what gets checked, read and stored, while warnings quote the path as
    // the request gave it.
    const auto normalized = mods::normalize_relative_path(choice.relativePath);
    if (!normalized || !mods::stays_inside_mod_config(data_dir, *normalized))
        return Err{fmt::format("{}: {}", choice.relativePath, mods::kNotInsideModConfig)};
    // The same cap as the config editor's reader: a list carries config files, not archives.
    auto text =
        read_text_file(mods::mod_config_folder(data_dir) / *normalized, mods::kMaxConfigFileBytes);
    if (!text) return Err{fmt::format("{}: {}", choice.relativePath, io_words(text.error()))};
    ModlistConfig config;
    config.fileName = path_text(normalized->filename());
    const auto given_id = choice.modId ? trim_white_space(*choice.modId) : std::string_view{};
    // A blank id counts as none. Without one, Sub/MyMod.json gets the id "mymod" from its file
    // name; a given " MyMod " is trimmed to "MyMod" and keeps its case.
    config.modId = !given_id.empty() ? std::string(given_id)
                                     : mods::lower_case_full(modlists::file_stem_text(*normalized));
    config.relativePath = modlists::relative_path_text(*normalized);
    config.content = std::move(text).value();
    return config;
}

// Orders by mod id, then file name, both with case ignored: (b, X.json), (A, z.json), (a, B.json)
// becomes a/B.json, A/z.json, b/X.json. An absent id or name sorts as empty text, so it comes
// first.
void sort_configs(std::vector<ModlistConfig>& configs) {
    auto key = [](const std::optional<std::string>& text) {
        return mods::lower_case_full(text.value_or(""));
    };
    std::stable_sort(configs.begin(), configs.end(), [&](const auto& a, const auto& b) {
        const auto a_id = key(a.modId), b_id = key(b.modId);
        if (a_id != b_id) return a_id < b_id;
        return key(a.fileName) < key(b.fileName);
    });
}

// The saved modlist whose trimmed name equals `name` with letter case ignored: the one the page
// offers to replace. On a case-sensitive file system its file need not be the one `name` gives.
std::optional<std::string> same_named_modlist(const fs::path& manager, const std::string& name) {
    const std::string wanted = mods::lower_case_full(name);
    // The first match in the order of list_stored_lists wins, and lists of another kind are passed
    // over even when their name is equal.
    for (const auto& summary : modlists::list_stored_lists(manager)) {
        if (summary.kind != ModlistKind::Modlist) continue;
        if (mods::lower_case_full(trim_white_space(summary.name)) == wanted) return summary.id;
    }
    return std::nullopt;
}

}  // namespace

Result<SaveDefaults, AppError> modlist_save_defaults(std::shared_ptr<AppState> state) {
    auto folder = data_folder(*state);
    if (!folder) return Err{AppError(std::move(folder).error())};
    const auto installed = mods_snapshot(*state);
    const auto legacy = mods::read_legacy_config_paths(manager_folder_path(*state));
    SaveDefaults defaults;
    // Unreadable client settings just leave the uploader empty; the dialog still opens with the
    // other defaults.
    if (auto settings = read_client_settings(folder->data_dir))
        defaults.uploader = client_string_setting(*settings, "playername");
    defaults.gameVersion = current_environment(*state).game_version;
    defaults.configs = mods::list_config_candidates(folder->data_dir, installed, legacy);
    defaults.disabledMods = disabled_mod_list(installed);
    return defaults;
}

Result<SaveResult, AppError> save_modlist(std::shared_ptr<AppState> state,
                                          SaveModlistRequest request) {
    // From here on the trimmed name is used, both inside the list and for its id.
    const std::string name(trim_white_space(request.name));
    if (name.empty()) return Err{AppError("Give it a name.")};
    auto folder = data_folder(*state);
    if (!folder) return Err{AppError(std::move(folder).error())};
    const auto installed = mods_snapshot(*state);
    const auto disabled = disabled_mod_list(installed);

    std::vector<ModlistConfig> configs;
    std::vector<std::string> warnings;
    for (const auto& choice : request.configs) {
        // Configs of switched-off mods are skipped without a warning, because those mods are not
        // in the new list either.
        if (!keeps_config_choice(disabled, choice)) continue;
        auto config = read_config_choice(folder->data_dir, choice);
        // One unreadable config does not stop the save; its text goes into the reply's warnings
        // instead.
        if (config)
            configs.push_back(std::move(config).value());
        else
            warnings.push_back(std::move(config).error());
    }
    sort_configs(configs);

    const fs::path manager = manager_folder_path(*state);
    const std::string own_id = modlists::stored_list_id(ModlistKind::Modlist, name);
    std::string id = own_id;
    // Saving "my pack" with overwrite finds a stored "My Pack" and takes over its id. With no such
    // list, or without overwrite, the id is the one the name itself gives.
    if (request.overwrite) id = same_named_modlist(manager, name).value_or(own_id);
    std::optional<modlists::ModlistSummary> replaced;
    // The old summary is needed just when the request leaves out the icon or the colour. If it
    // can't be read, the missing ones stay empty and the save goes on.
    if (request.overwrite && (!request.icon || !request.iconColor)) {
        if (auto summary = modlists::stored_list_summary(manager, id)) replaced = summary.value();
    }
    modlists::ModlistTexts texts;
    texts.name = name;
    texts.description = request.description;
    // Icon and colour fall back separately, so a request may change one and inherit the other.
    texts.icon = request.icon ? request.icon : (replaced ? replaced->icon : std::nullopt);
    texts.iconColor =
        request.iconColor ? request.iconColor : (replaced ? replaced->iconColor : std::nullopt);
    texts.gameVersion =
        request.gameVersion ? request.gameVersion : current_environment(*state).game_version;
    texts.uploader = request.uploader;
    // active_mods filters a copy, leaving out every mod that is switched off.
    auto list =
        modlists::modlist_from_installed_mods(active_mods(installed), texts, std::move(configs));
    // This must run before the write below, which replaces the file the link is read from.
    if (request.overwrite) {
        // A list saved again keeps its link to the cloud slot it was published to.
        if (auto old = modlists::load_stored_list(manager, id))
            list.published = old->list.published;
    }
    // A different id means the match has its own file. Writing by name would leave that file
    // behind and add a second list with the same name, so it is overwritten by id.
    if (id != own_id) {
        if (auto written = modlists::overwrite_saved_modlist(manager, id, list); !written)
            return Err{AppError(written.error())};
    } else {
        auto saved =
            modlists::save_list_file(manager, ModlistKind::Modlist, name, list, request.overwrite);
        if (!saved) return Err{AppError(saved.error())};
    }
    auto summary = modlists::stored_list_summary(manager, id);
    if (!summary) return Err{AppError(summary.error())};
    return SaveResult{std::move(summary).value(), std::move(warnings)};
}

Command modlist_save_defaults_command() {
    return command("modlist_save_defaults", "", Runs::task, log::Level::Debug, state_param,
                   &modlist_save_defaults);
}

Command save_modlist_command() {
    return command("save_modlist", " Saves the enabled mods as a modlist.", Runs::task,
                   log::Level::Info, state_param, arg<SaveModlistRequest>("request"),
                   &save_modlist);
}

}  // namespace tovrin::app
