// A scan's steps: the candidates listed once, every candidate read and finished (icon key, on/off
// state) in parallel by one task, then the short serial part: the cache pruned without a pass,
// the records gathered, the icon store built from keys put in order in parallel, the status
// worked out.

#include "core/mods/scan.h"

#include <algorithm>
#include <utility>

#include <tbb/parallel_sort.h>

#include "core/mods/icon_key.h"
#include "core/mods/mod_entry.h"
#include "core/mods/search_paths.h"
#include "core/mods/status.h"

namespace tovrin::mods {

namespace {

// One read mod made ready for the list: its icon key (none without an icon) and its on/off
// state. Done by the task that read it.
void finish_mod(ScannedMod& scanned, const std::vector<std::string>& disabled_mods) {
    if (scanned.icon)
        scanned.mod.iconKey = icon_key(scanned.mod.sourcePath);
    else
        scanned.mod.iconKey.reset();
    scanned.mod.isActive = !is_mod_disabled(disabled_mods, scanned.mod.modId, scanned.mod.version);
}

struct KeyedIcon {
    std::string key;
    SharedIcon icon;
    std::size_t order;  // later mods win a shared key, as a map assignment would
};

// The icon store filled in key order, so that every insertion lands at the end.
IconStore icon_store(std::vector<KeyedIcon> icons) {
    tbb::parallel_sort(icons.begin(), icons.end(), [](const KeyedIcon& a, const KeyedIcon& b) {
        return a.key != b.key ? a.key < b.key : a.order > b.order;
    });
    IconStore store;
    for (KeyedIcon& icon : icons) {
        if (!store.empty() && std::prev(store.end())->first == icon.key) continue;
        store.emplace_hint(store.end(), std::move(icon.key), std::move(icon.icon));
    }
    return store;
}

}  // namespace

ModScan scan_installed_mods(const ClientSettings& settings,
                            const std::optional<std::filesystem::path>& game_folder) {
    ModScan scan;
    scan.search_paths = build_mod_search_paths(settings, game_folder);
    const std::vector<std::filesystem::path> candidates = list_candidate_entries(scan.search_paths);

    const std::uint64_t pass = lock_zip_scan_cache()->begin_scan();
    std::vector<ScannedMod> read = read_mod_entries(
        candidates, [&](ScannedMod& scanned) { finish_mod(scanned, settings.disabled_mods); });
    lock_zip_scan_cache()->forget_unseen(pass);

    scan.mods.reserve(read.size());
    std::vector<KeyedIcon> icons;
    icons.reserve(read.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (is_builtin_game_mod_id(read[i].mod.modId)) continue;
        if (read[i].icon)
            icons.push_back(KeyedIcon{*read[i].mod.iconKey, std::move(read[i].icon), i});
        scan.mods.push_back(std::move(read[i].mod));
    }
    scan.icons = icon_store(std::move(icons));
    work_out_mod_status(scan.mods, settings.disabled_mods);
    return scan;
}

}  // namespace tovrin::mods
