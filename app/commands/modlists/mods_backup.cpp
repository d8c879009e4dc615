/*
 * Saves the cached installed mods as a backup list under a free name, then deletes the oldest
 * automatic backups beyond the limit. The order matters: a failed save returns before the pruning,
 * so it never costs an older backup. The date is taken once and used for both the list's name and
 * its file name.
 */
#include "app/commands/modlists/mods_backup.h"

#include <algorithm>
#include <ctime>
#include <system_error>
#include <utility>

#include "app/commands/modlists/backup_names.h"
#include "app/logging/log.h"
#include "app/state/environment_cache.h"
#include "core/modlists/apply/plan_apply.h"
#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/store/list_files.h"
#include "core/modlists/store/shared_files.h"
#include "core/text/echo.h"

namespace tovrin::app {

namespace {

namespace fs = std::filesystem;
constexpr std::string_view modlist_target = "tovrin_app::modlist_commands";

std::string local_date_now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own buffer, so threads saving at the same time don't share a
    // result.
    localtime_r(&now, &local);
    return backup_date_text(local);
}

}  // namespace

std::string free_backup_name(const fs::path& manager, std::string_view date,
                             std::string_view reason, std::size_t count) {
    // The numbers tried are 0, 2, 3 and so on, where 0 asks for the plain name; 1 is skipped, so
    // the second backup of a name is number 2.
    for (std::size_t number = 0;; number = number == 0 ? 2 : number + 1) {
        std::string name = backup_list_name(date, reason, count, number);
        std::error_code error;
        const auto id = modlists::stored_list_id(modlists::ModlistKind::Backup, name);
        // symlink_status doesn't follow links, so a dangling link still takes its name. A status
        // that can't be read counts as free, which also ends the loop, and the save then meets the
        // problem.
        if (!fs::exists(fs::symlink_status(manager / id, error))) return name;
    }
}

void prune_automatic_backups(const fs::path& folder, std::size_t keep) {
    struct Dated {
        fs::path path;
        std::optional<double> modified;
    };
    std::vector<Dated> backups;
    for (auto& path : modlists::prunable_backup_files(folder))
        backups.push_back({path, modlists::file_modified_ms(path)});
    // Newest first, with undated files behind all dated ones and therefore deleted first. Two
    // undated files compare as equal, as a sort needs, and keep their order.
    std::stable_sort(backups.begin(), backups.end(), [](const Dated& a, const Dated& b) {
        if (!a.modified || !b.modified) return a.modified.has_value() && !b.modified;
        return *a.modified > *b.modified;
    });
    // With `keep` 10 and 12 backups, indexes 10 and 11 are removed; with 10 or fewer, the loop
    // doesn't run.
    for (std::size_t i = keep; i < backups.size(); ++i) {
        std::error_code ignored;
        fs::remove(backups[i].path, ignored);
    }
}

std::optional<std::string> save_mods_backup(AppState& state, std::string_view reason,
                                            std::vector<modlists::ModlistConfig> configs) {
    const auto installed = mods_snapshot(state);
    if (installed.empty()) return std::nullopt;
    const auto environment = current_environment(state);
    const fs::path manager = manager_folder_path(state);

    modlists::ModlistTexts texts;
    texts.gameVersion = environment.game_version;
    auto list = modlists::modlist_from_installed_mods(installed, texts, std::move(configs));
    const std::size_t count = list.mods ? list.mods->size() : 0;
    const std::string date = local_date_now();
    // The name inside the list stays unnumbered; a number goes only into the file name when the
    // plain one is taken.
    list.name = backup_list_name(date, reason, count);

    auto saved =
        modlists::save_list_file(manager, modlists::ModlistKind::Backup,
                                 free_backup_name(manager, date, reason, count), list, false);
    if (!saved) {
        log::warn(modlist_target, "Could not save a backup of the installed mods: {}",
                  echoed(saved.error().text()));
        return std::nullopt;
    }
    log::info(modlist_target, "Saved the {} installed mods as backup modlist {} ({})",
              installed.size(), saved.value(), reason);
    prune_automatic_backups(manager / modlists::kBackupsFolder, kept_automatic_backups);
    return saved.value();
}

}  // namespace tovrin::app
