// A scan's steps: the candidates listed once, every candidate read and finished (icon key, on/off
// state, text) in parallel by one task, then the short part: the cache pruned without a pass, the
// records gathered in parallel, and side by side the icon store (built from keys put in order in
// parallel) and the status (the texts of the mods it found a problem with written again).

#include "core/mods/scan.h"

#include <algorithm>
#include <utility>

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/parallel_sort.h>

#include "core/mods/background_release.h"
#include "core/mods/icon_key.h"
#include "core/mods/mod_entry.h"
#include "core/mods/mod_list_text.h"
#include "core/mods/search_paths.h"
#include "core/mods/status.h"

namespace tovrin::mods {

namespace {

// The candidates as the parallel read leaves them, one place per candidate in every vector:
// the mod made ready for the list (its icon key, none without an icon, and its on/off state),
// its icon, the inputs of its status and its JSON text as it stands before its status is known.
// Each task writes only its own places. Once compacted (keep_listed), only the listed mods are
// left, in candidate order.
struct ReadMods {
    std::vector<InstalledMod> mods;
    std::vector<SharedIcon> icons;
    std::vector<ModStatusInputs> status;
    std::vector<std::string> texts;
    std::vector<char> listed;  // a mod, and not one of the game's own (char: no shared bytes)
};

void read_one(const std::filesystem::path& candidate, const std::vector<std::string>& disabled_mods,
              ReadMods& read, std::size_t i) {
    std::optional<ScannedMod> scanned = scan_mod_entry(candidate);
    if (!scanned || is_builtin_game_mod_id(scanned->mod.modId)) return;
    InstalledMod& mod = read.mods[i];
    mod = std::move(scanned->mod);
    read.listed[i] = 1;
    if (scanned->icon)
        mod.iconKey = icon_key(mod.sourcePath);
    else
        mod.iconKey.reset();
    read.icons[i] = std::move(scanned->icon);
    mod.isActive = !is_mod_disabled(disabled_mods, mod.modId, mod.version);
    read.status[i] = mod_status_inputs(mod, disabled_mods);
    // Most mods have no problem, so their text is final; the status pass rewrites the others.
    clear_mod_status(mod);
    read.texts[i] = write_record_text(mod);
}

// Every candidate read and made ready by one task, in parallel.
ReadMods read_candidates(const std::vector<std::filesystem::path>& candidates,
                         const std::vector<std::string>& disabled_mods) {
    const std::size_t count = candidates.size();
    ReadMods read{std::vector<InstalledMod>(count), std::vector<SharedIcon>(count),
                  std::vector<ModStatusInputs>(count), std::vector<std::string>(count),
                  std::vector<char>(count, 0)};
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t i = range.begin(); i != range.end(); ++i)
                              read_one(candidates[i], disabled_mods, read, i);
                      });
    return read;
}

// Drops the places of candidates that are no mod to list, keeping the order. The lists are
// compacted where they are, so the records are never held twice, and nothing moves before the
// first dropped place: usually nothing moves at all.
void keep_listed(ReadMods& read) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < read.listed.size(); ++i) {
        if (!read.listed[i]) continue;
        if (kept != i) {
            read.mods[kept] = std::move(read.mods[i]);
            read.icons[kept] = std::move(read.icons[i]);
            read.status[kept] = std::move(read.status[i]);
            read.texts[kept] = std::move(read.texts[i]);
        }
        ++kept;
    }
    read.mods.resize(kept);
    read.icons.resize(kept);
    read.status.resize(kept);
    read.texts.resize(kept);
    read.listed.clear();
}

struct KeyedIcon {
    std::string key;
    SharedIcon icon;
    std::size_t order;  // later mods win a shared key, as a map assignment would
};

// The icon store filled in key order, so that every insertion lands at the end.
IconStore icon_store(const std::vector<InstalledMod>& mods, std::vector<SharedIcon>& icons_read) {
    std::vector<KeyedIcon> icons;
    icons.reserve(mods.size());
    for (std::size_t i = 0; i < mods.size(); ++i) {
        if (icons_read[i])
            icons.push_back(KeyedIcon{*mods[i].iconKey, std::move(icons_read[i]), i});
    }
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

// The texts of the mods that the status pass gave a problem, written again, in parallel.
void rewrite_texts_with_status(const std::vector<InstalledMod>& mods,
                               std::vector<std::string>& texts) {
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < mods.size(); ++i) {
        if (has_mod_status(mods[i])) changed.push_back(i);
    }
    tbb::parallel_for(std::size_t{0}, changed.size(), [&](std::size_t n) {
        texts[changed[n]] = write_record_text(mods[changed[n]]);
    });
}

}  // namespace

ModScan scan_installed_mods(const ClientSettings& settings,
                            const std::optional<std::filesystem::path>& game_folder) {
    ModScan scan;
    scan.search_paths = build_mod_search_paths(settings, game_folder);
    std::vector<std::filesystem::path> candidates = list_candidate_entries(scan.search_paths);

    const std::uint64_t pass = lock_zip_scan_cache()->begin_scan();
    ReadMods read = read_candidates(candidates, settings.disabled_mods);
    lock_zip_scan_cache()->forget_unseen(pass);

    keep_listed(read);
    scan.mods = std::move(read.mods);
    // The icon store and the status touch different parts of the scan, so they are made side
    // by side.
    tbb::parallel_invoke([&] { scan.icons = icon_store(scan.mods, read.icons); },
                         [&] {
                             work_out_mod_status(scan.mods, read.status);
                             rewrite_texts_with_status(scan.mods, read.texts);
                         });
    scan.record_texts = std::move(read.texts);
    release_in_background(std::move(read.status), std::move(read.icons), std::move(candidates));
    return scan;
}

}  // namespace tovrin::mods
