// Deciding, without touching any file, what loading a modlist would change (plan_apply), and the
// small rules that go with it: whether a list pins versions, whether two version texts name the
// same version, and a list made from the installed mods.
//
// Mod ids of lists are trimmed and compared ignoring ASCII case; the game's own mods and the ids
// "game", "creative" and "survival" take part in no plan. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modlists/apply/apply_plan.h"
#include "core/modlists/format/modlist.h"
#include "core/mods/installed_mod.h"

namespace tovrin::modlists {

// `installed` in the order of the installed-mods list; configs are modlist_configs of the list
// when `configs_wanted`.
ApplyPlan plan_apply(const Modlist& list, const std::vector<mods::InstalledMod>& installed,
                     LoadMode mode, bool configs_wanted);

// No install, version change, removal, config file or toggle, and no disabled list.
bool plan_is_empty(const ApplyPlan& plan);

// includeModVersions when set; else whether any entry has a non-blank version.
bool has_versions(const Modlist& list);

// includeModStatus when set; else whether any entry has an isActive value.
bool carries_states(const Modlist& list);

// Equal ignoring ASCII case once trimmed, or both normalise to the same dotted digits.
bool same_version_text(std::string_view installed_version, std::string_view listed_version);

// The texts of a list made from the installed mods.
struct ModlistTexts {
    std::string name;
    std::optional<std::string> description;
    std::optional<std::string> icon;
    std::optional<std::string> iconColor;
    std::optional<std::string> version;
    std::optional<std::string> gameVersion;
    std::optional<std::string> uploader;
};

// One entry per installed mod with an id that is not the game's own, the first copy of each id,
// sorted by fully lower-cased id; every include flag and `exclusive` true.
Modlist modlist_from_installed_mods(const std::vector<mods::InstalledMod>& installed,
                                    const ModlistTexts& texts, std::vector<ModlistConfig> configs);

}  // namespace tovrin::modlists
