// `fix_dependencies` (registry module `deps_commands`): repairs the dependencies of one installed
// mod in passes (plan from the mods cache, carry out the new actions one at a time, rescan), at
// most ten, until no new action is planned; replies with what was done, what could not be fixed
// and the rescanned list. Holds the operation lock for the whole run, refuses while the game
// runs, clears update_cancel at its start. Installs and updates go through release_fetch.h;
// switching a dependency on goes through edit_client_settings under the refresh lock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/bridge/command.h"
#include "app/bridge/command_context.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/describe/describe.h"
#include "core/environment/detected_environment.h"
#include "core/moddb/client.h"
#include "core/moddb/dependency_plan.h"
#include "core/mods/mod_list.h"
#include "core/result.h"

namespace tovrin::app {

struct DependencyFixReport {
    std::vector<std::string> done;
    std::vector<std::string> failures;
    mods::ModList list;
};

// The plan of the cached mod with `key` (copied under the mods cache's read lock).
Result<moddb::DependencyPlan, std::string> installed_mod_by_key(AppState& state,
                                                                std::string_view key);

// The newest compatible release whose version meets `minimum`, or why there is none.
Result<std::string, std::string> pick_dependency_release(const moddb::ModDbClient& client,
                                                         const DetectedEnvironment& environment,
                                                         const std::string& mod_id,
                                                         const std::string& minimum);

Result<DependencyFixReport, AppError> fix_dependencies(std::shared_ptr<const AppHandle> app,
                                                       std::shared_ptr<AppState> state,
                                                       std::string key);

Command fix_dependencies_command();

}  // namespace tovrin::app

namespace tovrin {

template <>
inline constexpr auto describe<app::DependencyFixReport> = desc::record(
    "DependencyFixReport", desc::doc("What a dependency fix did and could not do."),
    desc::field("done", &app::DependencyFixReport::done),
    desc::field("failures", &app::DependencyFixReport::failures),
    desc::field("list", &app::DependencyFixReport::list));

}  // namespace tovrin
