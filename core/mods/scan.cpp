#include "core/mods/scan.h"

#include "core/mods/icon_key.h"
#include "core/mods/mod_entry.h"
#include "core/mods/search_paths.h"
#include "core/mods/status.h"

namespace tovrin::mods {

ModScan scan_installed_mods(const ClientSettings& settings,
                            const std::optional<std::filesystem::path>& game_folder) {
    ModScan scan;
    scan.search_paths = build_mod_search_paths(settings, game_folder);
    const std::vector<std::filesystem::path> candidates = list_candidate_entries(scan.search_paths);

    std::vector<ScannedMod> read = read_mod_entries(candidates);
    lock_zip_scan_cache()->retain_only(candidates);

    scan.mods.reserve(read.size());
    for (ScannedMod& scanned : read) {
        if (is_builtin_game_mod_id(scanned.mod.modId)) continue;
        if (scanned.icon) {
            std::string key = icon_key(scanned.mod.sourcePath);
            scan.icons.insert_or_assign(key, std::move(scanned.icon));
            scanned.mod.iconKey = std::move(key);
        } else {
            scanned.mod.iconKey.reset();
        }
        scanned.mod.isActive =
            !is_mod_disabled(settings.disabled_mods, scanned.mod.modId, scanned.mod.version);
        scan.mods.push_back(std::move(scanned.mod));
    }
    work_out_mod_status(scan.mods, settings.disabled_mods);
    return scan;
}

}  // namespace tovrin::mods
