/*
 * Decides which installed mods count as disabled for a new modlist, and which picked configs go
 * with them. Both answers rest on has_id, so ids match without regard to ASCII case in either.
 */
#include "app/commands/modlists/save_choices.h"

#include <algorithm>
#include <string>

#include "core/mods/status.h"
#include "core/mods/unicode_case.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin::app {

namespace {

bool has_id(const std::vector<DisabledMod>& list, std::string_view id) {
    return std::any_of(list.begin(), list.end(), [&](const DisabledMod& mod) {
        return equals_ignoring_ascii_case(mod.modId, id);
    });
}

// Trims the installed id before comparing, since `id` arrives already trimmed.
bool active_copy_exists(const std::vector<mods::InstalledMod>& installed, std::string_view id) {
    return std::any_of(installed.begin(), installed.end(), [&](const mods::InstalledMod& mod) {
        return mod.isActive && equals_ignoring_ascii_case(trim_white_space(mod.modId), id);
    });
}

}  // namespace

std::vector<DisabledMod> disabled_mod_list(const std::vector<mods::InstalledMod>& installed) {
    std::vector<DisabledMod> disabled;
    for (const auto& mod : installed) {
        if (mod.isActive) continue;
        const std::string id(trim_white_space(mod.modId));
        if (id.empty() || mods::is_builtin_game_mod_id(id)) continue;
        // With Foo 1.0 off and foo 1.1 on, Foo is not listed; with both off, the copy that comes
        // first in `installed` is.
        if (active_copy_exists(installed, id) || has_id(disabled, id)) continue;
        const std::string name(trim_white_space(mod.name));
        disabled.push_back({id, name.empty() ? id : name});
    }
    std::stable_sort(disabled.begin(), disabled.end(), [](const auto& a, const auto& b) {
        return mods::lower_case_full(a.name) < mods::lower_case_full(b.name);
    });
    return disabled;
}

bool keeps_config_choice(const std::vector<DisabledMod>& disabled, const ConfigChoice& choice) {
    // A choice without a modId belongs to no known mod and is kept.
    return !choice.modId || !has_id(disabled, *choice.modId);
}

}  // namespace tovrin::app
