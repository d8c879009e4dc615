// A scan's steps: the candidates listed once, every candidate read and finished (icon key, on/off
// state) in parallel by one task, then the short serial part: the cache pruned without a pass,
// the records gathered, the icon store built from keys put in order in parallel, the status
// worked out.

#include "core/mods/scan.h"

#include <algorithm>
#include <utility>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_sort.h>

#include "core/mods/background_release.h"
#include "core/mods/icon_key.h"
#include "core/mods/mod_entry.h"
#include "core/mods/search_paths.h"
#include "core/mods/status.h"

namespace tovrin::mods {

namespace {

// One candidate as the parallel read leaves it: the mod, when it is one, made ready for the
// list (its icon key, none without an icon, and its on/off state) and the inputs of its status.
struct ReadSlot {
    std::optional<ScannedMod> scanned;
    ModStatusInputs status;
};

void read_slot(const std::filesystem::path& candidate,
               const std::vector<std::string>& disabled_mods, ReadSlot& slot) {
    slot.scanned = scan_mod_entry(candidate);
    if (!slot.scanned) return;
    InstalledMod& mod = slot.scanned->mod;
    if (slot.scanned->icon)
        mod.iconKey = icon_key(mod.sourcePath);
    else
        mod.iconKey.reset();
    mod.isActive = !is_mod_disabled(disabled_mods, mod.modId, mod.version);
    slot.status = mod_status_inputs(mod, disabled_mods);
}

// Every candidate read and made ready by one task, in parallel; one slot per candidate, so the
// results keep the candidates' order.
std::vector<ReadSlot> read_candidates(const std::vector<std::filesystem::path>& candidates,
                                      const std::vector<std::string>& disabled_mods) {
    std::vector<ReadSlot> slots(candidates.size());
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, candidates.size()),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t i = range.begin(); i != range.end(); ++i)
                              read_slot(candidates[i], disabled_mods, slots[i]);
                      });
    return slots;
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

// The mods of the slots in candidate order, the game's built-in mods left out, with their status
// inputs and their icons.
struct Listed {
    std::vector<InstalledMod> mods;
    std::vector<ModStatusInputs> status;
    std::vector<KeyedIcon> icons;
};

Listed gather_listed(std::vector<ReadSlot>& slots) {
    Listed listed;
    listed.mods.reserve(slots.size());
    listed.status.reserve(slots.size());
    listed.icons.reserve(slots.size());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].scanned || is_builtin_game_mod_id(slots[i].scanned->mod.modId)) continue;
        ScannedMod& scanned = *slots[i].scanned;
        if (scanned.icon)
            listed.icons.push_back(KeyedIcon{*scanned.mod.iconKey, std::move(scanned.icon), i});
        listed.mods.push_back(std::move(scanned.mod));
        listed.status.push_back(std::move(slots[i].status));
    }
    return listed;
}

}  // namespace

ModScan scan_installed_mods(const ClientSettings& settings,
                            const std::optional<std::filesystem::path>& game_folder) {
    ModScan scan;
    scan.search_paths = build_mod_search_paths(settings, game_folder);
    std::vector<std::filesystem::path> candidates = list_candidate_entries(scan.search_paths);

    const std::uint64_t pass = lock_zip_scan_cache()->begin_scan();
    std::vector<ReadSlot> slots = read_candidates(candidates, settings.disabled_mods);
    lock_zip_scan_cache()->forget_unseen(pass);

    Listed listed = gather_listed(slots);
    scan.mods = std::move(listed.mods);
    scan.icons = icon_store(std::move(listed.icons));
    work_out_mod_status(scan.mods, listed.status);
    release_in_background(std::move(listed.status), std::move(slots), std::move(candidates));
    return scan;
}

}  // namespace tovrin::mods
