/*
 * Reads the reports on a mod version, or sends one, through a store opened anew for each call.
 * Both commands return a VoteSummary, so the page can handle the answer to a submit as it handles
 * a read. The first step that fails ends the call.
 */
#include "app/commands/cloud/report_commands.h"

#include "app/bridge/command_declaration.h"
#include "app/state/cloud_clients.h"
#include "app/state/environment_cache.h"
#include "core/cloud/reports/mod_reports.h"

namespace tovrin::app {

namespace {

AppError app_error(const cloud::CloudError& error) {
    return AppError(cloud::cloud_error_text(error));
}

}  // namespace

Result<cloud::VoteSummary, AppError> mod_reports(AppState& state, std::string modId,
                                                 std::string version) {
    auto store = open_cloud_store(state);
    if (!store) return Err{app_error(store.error())};
    auto summary = cloud::read_vote_summary(*store, modId, version);
    if (!summary) return Err{app_error(summary.error())};
    return std::move(summary).value();
}

Result<cloud::VoteSummary, AppError> submit_mod_report(AppState& state,
                                                       cloud::ReportRequest request) {
    auto store = open_cloud_store(state);
    if (!store) return Err{app_error(store.error())};
    // Looked up once the store is open, so a refused session costs no detection. The version is
    // optional and is handed on even when none was detected; its absence doesn't stop the report
    // here.
    const auto game_version = current_environment(state).game_version;
    auto summary = cloud::submit_mod_report(*store, request, game_version);
    if (!summary) return Err{app_error(summary.error())};
    return std::move(summary).value();
}

Command mod_reports_command() {
    return command("mod_reports", "", Runs::task, log::Level::Debug, state_param,
                   arg<std::string>("modId"), arg<std::string>("version"), &mod_reports);
}

Command submit_mod_report_command() {
    return command("submit_mod_report", "", Runs::task, log::Level::Info, state_param,
                   arg<cloud::ReportRequest>("request"), &submit_mod_report);
}

}  // namespace tovrin::app
