/*
 * Works out what must be installed, updated or enabled so that one mod's dependencies are met. The
 * walk starts from the mod's declared dependencies, picks one installed copy for each id and
 * either records an action or a problem, or goes down into that copy's own dependencies. The set
 * of seen ids and the plan are shared by the whole recursion, so results gather in the order the
 * walk meets them. Only a readable copy of sufficient version is descended into.
 */
#include "core/moddb/dependency_plan.h"

#include <fmt/format.h>

#include "core/mods/changes/installed_lookup.h"
#include "core/mods/status.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin::moddb {

namespace {

bool has_error(const mods::InstalledMod& mod) { return mod.error && !is_blank(*mod.error); }

// Prefers the first copy without an error and falls back to the first broken one, so a broken
// duplicate never hides a readable copy. The pointer leads into `installed` and is valid only
// while that vector is unchanged.
const mods::InstalledMod* chosen_copy(const std::vector<mods::InstalledMod>& installed,
                                      std::string_view id) {
    const mods::InstalledMod* first = nullptr;
    for (const auto& mod : installed) {
        if (!equals_ignoring_ascii_case(mod.modId, id)) continue;
        if (!has_error(mod)) return &mod;
        if (!first) first = &mod;
    }
    return first;
}

std::string needs_label(const mods::Dependency& dependency) {
    const std::string_view minimum = trim_white_space(dependency.version);
    if (minimum.empty() || minimum == "*") return dependency.modId;
    return fmt::format("{} v{}", dependency.modId, minimum);
}

}  // namespace

void walk_dependency_tree(const std::vector<mods::InstalledMod>& installed,
                          const std::vector<mods::Dependency>& dependencies,
                          std::set<std::string>& seen, DependencyPlan& plan) {
    for (const auto& dependency : dependencies) {
        if (is_blank(dependency.modId) || mods::is_builtin_dependency_id(dependency.modId))
            continue;
        // The id is marked before its copy is examined, which is what ends a cycle: if A needs B
        // and B needs A, the walk from A starts with "a" seen, adds "b", and then skips A.
        if (!seen.insert(ascii_lowercase(dependency.modId)).second) continue;
        const mods::InstalledMod* copy = chosen_copy(installed, dependency.modId);
        if (!copy) {
            plan.actions.push_back(InstallDependency{dependency.modId, dependency.version});
            continue;
        }
        if (mods::version_satisfies(dependency.version, copy->version)) {
            // An unreadable copy becomes a problem only when its version suffices; with too old a
            // version it takes the update branch below instead.
            if (has_error(*copy)) {
                plan.problems.push_back(
                    {dependency.modId, fmt::format("{} can't be read: {}", copy->name, *copy->error)});
                continue;
            }
            // The enable action precedes whatever the copy's own dependencies add, and an active
            // copy is still walked because something deeper may be missing or off.
            if (!copy->isActive) plan.actions.push_back(EnableDependency{copy->key, copy->modId});
            walk_dependency_tree(installed, copy->dependencies, seen, plan);
        } else if (copy->sourceKind == mods::ModSourceKind::Folder ||
                   copy->sourceKind == mods::ModSourceKind::Zip) {
            plan.actions.push_back(
                UpdateDependency{copy->key, copy->modId, dependency.version, copy->version});
        } else {
            plan.problems.push_back(
                {dependency.modId,
                 fmt::format("Needs {}, but the installed copy can't be updated automatically.",
                             needs_label(dependency))});
        }
    }
}

Result<DependencyPlan, std::string> dependency_plan_for(
    const std::vector<mods::InstalledMod>& installed, std::string_view key) {
    const mods::InstalledMod* mod = mods::find_mod_by_key(installed, key);
    if (!mod) return Err{std::string(mods::kModNoLongerInstalled)};
    std::set<std::string> seen{ascii_lowercase(mod->modId)};
    DependencyPlan plan;
    walk_dependency_tree(installed, mod->dependencies, seen, plan);
    return plan;
}

const std::string& action_mod_id(const DependencyAction& action) {
    // The visitor needs a `mod_id` in every alternative. Its explicit reference return type avoids
    // a copy, so the result lives only as long as `action`.
    return std::visit([](const auto& a) -> const std::string& { return a.mod_id; }, action);
}

}  // namespace tovrin::moddb
