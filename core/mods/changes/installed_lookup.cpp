/*
 * Scans the listing in order and returns a pointer into the caller's vector, valid only while that
 * vector stays unchanged.
 */
#include "core/mods/changes/installed_lookup.h"

namespace tovrin::mods {

const InstalledMod* find_mod_by_key(const std::vector<InstalledMod>& installed,
                                    std::string_view key) {
    for (const InstalledMod& mod : installed) {
        if (mod.key == key) return &mod;
    }
    return nullptr;
}

}  // namespace tovrin::mods
