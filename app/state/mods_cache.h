// ModsCache: the result of the last mods scan as the application state keeps it: the installed
// mods in the scan's order, the folders the scan searched, the icon store (icon key to the
// icon's bytes) and the JSON text of each mod. The bytes and the texts are shared, so a response
// that serves an icon or a listing keeps them alive while a newer scan replaces them. The texts
// belong to `mods` only when the scan put both in (`record_texts` set and as long as `mods`).
//
// Empty until the first scan; written only by the mods refresh (and emptied by a profile or
// folder change) under the write lock of the state's `mods_cache`, read under its read lock.
// `scanned` tells a finished scan's empty list from a cache that no scan has filled. A plain
// value.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/state/shared_icon_bytes.h"
#include "core/mods/installed_mod.h"
#include "core/mods/mod_list_text.h"

namespace tovrin::app {

struct ModsCache {
    std::vector<mods::InstalledMod> mods;
    std::vector<std::filesystem::path> search_paths;
    std::map<std::string, SharedIconBytes> icons;
    std::shared_ptr<const mods::RecordTexts> record_texts;
    bool scanned = false;
};

}  // namespace tovrin::app
