// `mod_reports` and `submit_mod_report`: the players' reports on one mod version and the
// player's own report. Thin: the cloud session (refused in offline mode), the database client
// and the detected game version go to core/cloud/reports. No application lock is taken.
#pragma once

#include <string>

#include "app/bridge/command.h"
#include "app/bridge/error.h"
#include "app/state/app_state.h"
#include "core/cloud/reports/vote_summary.h"
#include "core/result.h"

namespace tovrin::app {

Result<cloud::VoteSummary, AppError> mod_reports(AppState& state, std::string modId,
                                                 std::string version);
Result<cloud::VoteSummary, AppError> submit_mod_report(AppState& state,
                                                       cloud::ReportRequest request);

Command mod_reports_command();
Command submit_mod_report_command();

}  // namespace tovrin::app
