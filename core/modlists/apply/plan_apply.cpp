/*
 * Compares a modlist with the installed mods and records the differences without carrying them
 * out. plan_apply first settles whether the list's versions and states count, then sorts its
 * distinct entries into installs, version changes, skips and states, and after that handles the
 * disabled list, removals and configs. modlist_from_installed_mods goes the other way; it sets the
 * include flags, so has_versions and carries_states answer from those when such a list is loaded.
 */
#include "core/modlists/apply/plan_apply.h"

#include <algorithm>
#include <unordered_set>

#include <fmt/format.h>

#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/format/saved_modlist.h"
#include "core/mods/status.h"
#include "core/mods/unicode_case.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"
#include "core/version.h"

namespace tovrin::modlists {

namespace {

// An entry with one of these ids is dropped before any matching, so it can't become an install, a
// version change or a state.
bool takes_no_part(std::string_view id) {
    return mods::is_builtin_game_mod_id(id) || equals_ignoring_ascii_case(id, "game") ||
           equals_ignoring_ascii_case(id, "creative") || equals_ignoring_ascii_case(id, "survival");
}

// The order of the installed list decides which copy is found. Further copies of the same id get
// no version change and no state. The pointer is into `installed`.
const mods::InstalledMod* first_installed(const std::vector<mods::InstalledMod>& installed,
                                          std::string_view id) {
    for (const mods::InstalledMod& mod : installed) {
        if (equals_ignoring_ascii_case(mod.modId, id)) return &mod;
    }
    return nullptr;
}

// These kinds get no version change; plan_apply reports them in skipped instead.
bool loose_file(const mods::InstalledMod& mod) {
    return mod.sourceKind == mods::ModSourceKind::SourceCode ||
           mod.sourceKind == mods::ModSourceKind::Assembly;
}

}  // namespace

bool has_versions(const Modlist& list) {
    // A flag that is set wins over the entries: with false, nothing is pinned even if each mod
    // carries a version.
    if (list.includeModVersions) return *list.includeModVersions;
    if (!list.mods) return false;
    return std::any_of(list.mods->begin(), list.mods->end(),
                       [](const ModlistMod& m) { return m.version && !is_blank(*m.version); });
}

bool carries_states(const Modlist& list) {
    if (list.includeModStatus) return *list.includeModStatus;
    if (!list.mods) return false;
    return std::any_of(list.mods->begin(), list.mods->end(),
                       [](const ModlistMod& m) { return m.isActive.has_value(); });
}

bool same_version_text(std::string_view installed_version, std::string_view listed_version) {
    const std::string_view a = trim_white_space(installed_version);
    const std::string_view b = trim_white_space(listed_version);
    if (equals_ignoring_ascii_case(a, b)) return true;
    const auto na = normalize_version(a);
    const auto nb = normalize_version(b);
    // Both texts must have a normal form. Two different texts without one count as different
    // versions.
    return na && nb && *na == *nb;
}

ApplyPlan plan_apply(const Modlist& list, const std::vector<mods::InstalledMod>& installed,
                     LoadMode mode, bool configs_wanted) {
    ApplyPlan plan;
    // In StatesOnly mode this is false, so no entry gets a listed version, and changeVersion and
    // skipped stay empty.
    const bool versions_count = mode != LoadMode::StatesOnly && has_versions(list);
    const bool states_count = carries_states(list);
    const auto entries = distinct_entries(list);

    for (const ModlistMod* entry : entries) {
        // Dereferenced without a check: this relies on distinct_entries returning only entries
        // that have an id.
        const std::string id = *mod_id_of(entry->modId);
        if (takes_no_part(id)) continue;
        // Plain flags rather than an optional: g++ 12 warns wrongly about the optional's storage.
        const bool has_wanted = states_count && entry->isActive.has_value();
        const bool wanted_active = has_wanted && entry->isActive.value_or(false);
        const std::optional<std::string> listed =
            versions_count ? trimmed_text(entry->version) : std::nullopt;

        if (const mods::InstalledMod* mod = first_installed(installed, id)) {
            if (listed && !(mod->version && same_version_text(*mod->version, *listed))) {
                if (loose_file(*mod)) {
                    plan.skipped.push_back(fmt::format("{} (wants {}, can't change a loose file)",
                                                       mod->name, *listed));
                } else {
                    plan.changeVersion.push_back(PlannedVersionChange{
                        mod->key, mod->modId, mod->name, mod->version, *listed});
                }
            }
            if (has_wanted) {
                // Counts differences only: with three installed mods listed as on and one of them
                // off now, toggles is 1 while states gets three records.
                if (wanted_active != mod->isActive) ++plan.toggles;
                plan.states.push_back(PlannedState{mod->modId, wanted_active});
            }
        } else if (mode != LoadMode::StatesOnly) {
            plan.install.push_back(PlannedInstall{id, listed});
            // A new mod is on unless the list says otherwise: no wanted state gives true, wanted
            // on gives true, wanted off gives false.
            plan.states.push_back(PlannedState{id, !has_wanted || wanted_active});
        }
    }

    // Per-mod states take precedence; using the old disabled list as well could give two answers
    // for one mod. This step does not depend on the mode.
    if (list.disabledEntries && !states_count) {
        std::vector<std::string> disabled;
        for (const std::string& entry : *list.disabledEntries) {
            const std::string_view trimmed = trim_white_space(entry);
            if (!trimmed.empty()) disabled.emplace_back(trimmed);
        }
        // Assigned even when all the entries were blank, so the plan then holds an empty list and
        // does not count as empty.
        plan.disabledEntries = std::move(disabled);
    }

    if (mode == LoadMode::Replace) {
        const auto listed_ids = distinct_lower_ids(list);
        const std::unordered_set<std::string> listed(listed_ids.begin(), listed_ids.end());
        for (const mods::InstalledMod& mod : installed) {
            const std::string_view id = trim_white_space(mod.modId);
            // The game's own mods stay although a list need not name them. The listed ids are
            // lower-case, so the installed id must be lower-cased before the lookup.
            if (mods::is_builtin_game_mod_id(id) || listed.contains(ascii_lowercase(id))) continue;
            plan.remove.push_back(PlannedModRef{mod.key, mod.modId, mod.name});
        }
    }

    if (configs_wanted) plan.configs = modlist_configs(list);
    return plan;
}

// states and skipped are left out on purpose: a state may already hold, and a skipped mod is not
// changed. Neither alone gives the apply any work.
bool plan_is_empty(const ApplyPlan& plan) {
    return plan.install.empty() && plan.changeVersion.empty() && plan.remove.empty() &&
           plan.configs.empty() && plan.toggles == 0 && !plan.disabledEntries;
}

Modlist modlist_from_installed_mods(const std::vector<mods::InstalledMod>& installed,
                                    const ModlistTexts& texts, std::vector<ModlistConfig> configs) {
    std::vector<ModlistMod> entries;
    std::unordered_set<std::string> taken;
    for (const mods::InstalledMod& mod : installed) {
        const std::string_view id = trim_white_space(mod.modId);
        if (id.empty() || mods::is_builtin_game_mod_id(mod.modId)) continue;
        // With "Foo" and then "foo" installed, the second insert fails and only "Foo" is listed.
        if (!taken.insert(ascii_lowercase(mod.modId)).second) continue;
        entries.push_back(ModlistMod{std::string(id), trimmed_text(mod.version), mod.isActive,
                                     std::nullopt, std::nullopt});
    }
    // Dereferencing the ids is sound because the loop above gave each entry one. The stable sort
    // keeps the installed order for ids that become equal only under full lower-casing.
    std::stable_sort(entries.begin(), entries.end(), [](const ModlistMod& a, const ModlistMod& b) {
        return mods::lower_case_full(*a.modId) < mods::lower_case_full(*b.modId);
    });

    Modlist list;
    list.name = std::string(trim_white_space(texts.name));
    list.description = trimmed_text(texts.description);
    list.icon = clean_icon_name(texts.icon);
    list.iconColor = clean_icon_name(texts.iconColor);
    list.version = trimmed_text(texts.version);
    list.gameVersion = trimmed_text(texts.gameVersion);
    list.uploader = trimmed_text(texts.uploader);
    list.mods = std::move(entries);
    // Without configs the field stays unset rather than holding an empty list.
    if (!configs.empty()) list.configurations = std::move(configs);
    list.includeModStatus = true;
    list.includeModVersions = true;
    list.exclusive = true;
    return list;
}

}  // namespace tovrin::modlists
