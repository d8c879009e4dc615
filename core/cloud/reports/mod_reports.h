// Reading and sending mod reports: the database key of a mod id or version, the summary of one
// mod version's reports (read without sign-in) with the reports cache "tovrin3-votes.json", and
// the player's own report stored or removed with the session's token.
//
// Threads: any; a call runs its requests one after another on the caller's thread. The reports
// cache is rewritten without a lock (last writer wins; a damaged file reads as empty).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/cloud/reports/vote_summary.h"
#include "core/cloud/store/cloud_store.h"
#include "core/json/document.h"
#include "core/result.h"

namespace tovrin::cloud {

inline constexpr std::string_view votes_cache_file_name = "tovrin3-votes.json";

// The trimmed text as URL-safe Base64 without padding; "_" when it is empty.
std::string vote_key(std::string_view text);

// The summary of a reports node (user id → record) read now; `my_user_id` empty for no player.
VoteSummary summarize_reports(json::Value users, std::string_view my_user_id,
                              double fetched_ms);

// Reads the reports of one mod version and records the summary in the store's reports cache.
Result<VoteSummary, CloudError> read_vote_summary(const CloudStore& store, std::string_view mod_id,
                                                  std::string_view version);

// Stores (or, with no option, removes) the player's report, then reads the summary anew.
// `game_version` is the detected one, none when unknown. The checks run before any request.
Result<VoteSummary, CloudError> submit_mod_report(const CloudStore& store,
                                                  const ReportRequest& request,
                                                  const std::optional<std::string>& game_version);

}  // namespace tovrin::cloud
