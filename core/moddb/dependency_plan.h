// The plan of a dependency fix, worked out from the installed mods alone before anything is
// downloaded: for each declared dependency (depth first, each id at most once per walk, so
// cycles end) install it when missing, update it when too old and updatable, switch it on when
// it is off, or report why it cannot be fixed. Pure functions over the caller's copy of the
// installed mods; any thread.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/mods/installed_mod.h"
#include "core/result.h"

namespace tovrin::moddb {

struct InstallDependency {
    std::string mod_id;
    std::string version;  // the minimum as declared (possibly empty or "*")
};
struct UpdateDependency {
    std::string key;
    std::string mod_id;
    std::string required_version;
    std::optional<std::string> installed_version;
};
struct EnableDependency {
    std::string key;
    std::string mod_id;
};
using DependencyAction = std::variant<InstallDependency, UpdateDependency, EnableDependency>;

struct DependencyProblem {
    std::string mod_id;
    std::string text;
};

struct DependencyPlan {
    std::vector<DependencyAction> actions;
    std::vector<DependencyProblem> problems;
};

// Adds to `plan` what `dependencies` need; `seen` holds the lower-cased ids already planned.
void walk_dependency_tree(const std::vector<mods::InstalledMod>& installed,
                          const std::vector<mods::Dependency>& dependencies,
                          std::set<std::string>& seen, DependencyPlan& plan);

// The plan of the mod whose key equals `key` byte for byte, seeded with its own id; fails with
// "That mod is no longer installed. The list will refresh." when no mod has that key.
Result<DependencyPlan, std::string> dependency_plan_for(
    const std::vector<mods::InstalledMod>& installed, std::string_view key);

// The id an action is about.
const std::string& action_mod_id(const DependencyAction& action);

}  // namespace tovrin::moddb
