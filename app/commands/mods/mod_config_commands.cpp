#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "app/bridge/command_declaration.h"
#include "app/commands/mods/mods_commands.h"
#include "app/state/environment_cache.h"
#include "core/core_error.h"
#include "core/mods/configs/config_candidates.h"
#include "core/mods/configs/config_paths.h"
#include "core/mods/configs/config_read.h"
#include "core/mods/configs/config_save.h"

namespace tovrin::app {

namespace fs = std::filesystem;

namespace {

// Refuses a path that is lexically under "ModConfig" but leads out of it once links are followed
// (a link inside ModConfig, or a linked folder on the way), as the page could otherwise read or
// overwrite any file the link points at. A path the lexical rules refuse is left to the core,
// which reports it, and so is a "ModConfig" that does not exist yet (it has no links to follow).
Status ensure_stays_in_mod_config(const fs::path& data_dir, std::string_view relative_path) {
    const auto normalized = mods::normalize_relative_path(relative_path);
    if (!normalized || mods::stays_inside_mod_config(data_dir, *normalized)) return ok_status;
    return Err{io_error_at(fs::path(relative_path), std::string(mods::kNotInsideModConfig),
                           IoKind::InvalidInput)};
}

template <class T>
Result<T, AppError> as_command_result(Result<T> result) {
    if (!result) return Err{AppError(error_message(result.error()))};
    return std::move(result).value();
}

}  // namespace

Result<std::vector<mods::ConfigCandidate>, AppError> list_mod_configs(AppState& state) {
    auto folder = data_folder(state);
    if (!folder) return Err{AppError(std::move(folder).error())};
    return mods::list_mod_configs(folder->data_dir, manager_folder(state), mods_snapshot(state));
}

Result<mods::ConfigFile, AppError> read_mod_config(AppState& state, std::string relative_path) {
    auto folder = data_folder(state);
    if (!folder) return Err{AppError(std::move(folder).error())};
    if (auto inside = ensure_stays_in_mod_config(folder->data_dir, relative_path); !inside)
        return Err{AppError(error_message(inside.error()))};
    return as_command_result(mods::read_mod_config(
        folder->data_dir, mods::config_undo_folder(manager_folder(state)), relative_path));
}

Result<mods::ConfigFile, AppError> save_mod_config(AppState& state, std::string relative_path,
                                                   std::string text) {
    auto folder = data_folder(state);
    if (!folder) return Err{AppError(std::move(folder).error())};
    const fs::path undo_folder = mods::config_undo_folder(manager_folder(state));
    if (auto inside = ensure_stays_in_mod_config(folder->data_dir, relative_path); !inside)
        return Err{AppError(error_message(inside.error()))};
    return as_command_result(
        mods::save_mod_config(folder->data_dir, undo_folder, relative_path, text));
}

Command list_mod_configs_command() {
    return command("list_mod_configs",
                   " Config files in `ModConfig`, matched to installed mods where possible.",
                   Runs::task, log::Level::Debug, state_param, &list_mod_configs);
}

Command read_mod_config_command() {
    return command("read_mod_config", "", Runs::task, log::Level::Debug, state_param,
                   path_arg<std::string>("relative_path"), &read_mod_config);
}

Command save_mod_config_command() {
    return command("save_mod_config",
                   " Saves a config file if it parses; the previous version is kept for undo.",
                   Runs::task, log::Level::Info, state_param,
                   path_arg<std::string>("relative_path"), arg<std::string>("text"),
                   &save_mod_config);
}

}  // namespace tovrin::app
