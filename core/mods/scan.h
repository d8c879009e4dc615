// One full mods scan: the search paths and their candidate entries, every candidate read in
// parallel, the zip scan cache trimmed to the current candidates, the game's built-in mods left
// out, each icon keyed and put into the icon store, each mod's on/off state taken from
// clientsettings.json, and the problems the game would meet loading the mods worked out.
//
// The scan never fails as a whole and logs nothing: missing folders give no candidates and a mod
// that cannot be read carries its `error`. It blocks the calling thread for its whole run. The
// work per entry and per mod (the listing's paths and keys, reading, icon keys, on/off states,
// the status inputs, each record's JSON text) runs on the oneTBB pool, the calling thread taking part; what stays serial
// is short: the folder listings, gathering the records, filling the icon store, grouping mods by
// id. Two scans must not run at once (the installed-mods cache runs them under its refresh lock);
// the only state kept between scans is the zip scan cache, pruned to what the scan saw.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/clientsettings/client_settings.h"
#include "core/mods/installed_mod.h"
#include "core/mods/zip_scan_cache.h"

namespace tovrin::mods {

// Icon key (core/mods/icon_key.h) → the bytes of that mod's icon file, shared with the zip scan
// cache.
using IconStore = std::map<std::string, SharedIcon>;

struct ModScan {
    std::vector<InstalledMod> mods;  // in candidate order, built-in game mods removed
    std::vector<std::string> record_texts;  // the JSON text of each of `mods` (write_record_text)
    std::vector<std::filesystem::path> search_paths;
    IconStore icons;  // one entry per listed mod that has an icon
};

// Scans the mods of the data folder `settings` was read from; `game_folder` is the current
// environment's game folder when it knows one. `settings` gives the `modPaths` and
// `disabledMods` lists.
ModScan scan_installed_mods(const ClientSettings& settings,
                            const std::optional<std::filesystem::path>& game_folder);

}  // namespace tovrin::mods
