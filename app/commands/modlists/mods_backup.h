// The automatic backup of the installed mods that the operations changing them save first
// (deleting and updating mods, fixing dependencies, applying a modlist): the cached mods, active
// and switched off, as a backup list in the manager folder's "Backups", with the config files the
// caller passes; then only the newest ten automatic backups are kept (the previous major
// version's start-up backups never count and are never deleted).
//
// Never fails its caller: a failure is logged at warn level under `tovrin_app::modlist_commands`
// and gives nothing. Blocks on file work; takes only the mods cache's read lock, to copy the mods.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/app_state.h"
#include "core/modlists/format/modlist.h"

namespace tovrin::app {

inline constexpr std::size_t kept_automatic_backups = 10;

// The new backup's list id; nothing when there are no cached mods or the backup failed.
std::optional<std::string> save_mods_backup(AppState& state, std::string_view reason,
                                            std::vector<modlists::ModlistConfig> configs = {});

// The name whose backup file in the manager folder is free: backup_list_name, else the same
// numbered from 2 on.
std::string free_backup_name(const std::filesystem::path& manager_folder, std::string_view date,
                             std::string_view reason, std::size_t count);

// Deletes (not to the trash) every automatic backup in `folder` but the newest `keep`, newest by
// last modification (files without a readable time last). Failures are ignored.
void prune_automatic_backups(const std::filesystem::path& folder, std::size_t keep);

}  // namespace tovrin::app
