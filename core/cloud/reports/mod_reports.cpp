/*
 * Turns player verdicts on a mod version into database requests, and the stored records back into
 * one summary. A read fetches the "users" node of one mod and version, counts its records, notes
 * the result in the cache file and returns it. A submit first checks the report, then obtains a
 * session, writes or deletes the player's own record under that node, and ends with the same read.
 * Both directions build their path with the same helper, so a report lands where the next read
 * looks for it.
 */
#include "core/cloud/reports/mod_reports.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "core/cloud/auth/keyed_session.h"
#include "core/cloud/community_mod_key.h"
#include "core/cloud/records/record_time.h"
#include "core/cloud/word_filter/word_filter.h"
#include "core/describe/json.h"
#include "core/fsutil.h"
#include "core/json/document.h"
#include "core/http/http_status.h"
#include "core/text/base64.h"
#include "core/text/white_space.h"

namespace tovrin::cloud {

namespace fs = std::filesystem;

namespace {

// The path keeps the spelling of the id apart from outer blanks, so "ModA" and "moda" are two
// nodes here; ReportTally later adds such nodes together.
Segments votes_segments(std::string_view mod_id, std::string_view version) {
    return {"compatVotes", vote_key(mod_id), vote_key(version), "users"};
}

double now_ms() {
    using namespace std::chrono;
    return static_cast<double>(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// A comment of blanks only counts as no comment: "  crash  " gives "crash", "   " gives none.
// Checking, storing and summarizing all use this rule.
std::optional<std::string> trimmed_comment(const std::optional<std::string>& comment) {
    if (!comment) return std::nullopt;
    const auto text = trim_white_space(*comment);
    if (text.empty()) return std::nullopt;
    return std::string(text);
}

// Adds or replaces the summary's entry in the reports cache; every failure is ignored.
void remember_summary(const fs::path& folder, std::string_view mod_id, std::string_view version,
                      const VoteSummary& summary) {
    const auto path = folder / votes_cache_file_name;
    // Starts as an empty object, so a missing or damaged file is replaced by one that holds just
    // this entry.
    json::Json cache = json::Json::object();
    if (auto bytes = read_file_bytes(path)) {
        auto parsed = json::parse_json(*bytes);
        if (parsed && parsed->is_object()) cache = std::move(parsed).value();
    }
    // The entry is keyed by the normalised id and version, unlike the database path.
    cache[community_mod_key(mod_id) + "@" + community_version_key(version)] = to_json(summary);
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << json::write_compact(cache);
}

// Whatever the status, the error has the NotAllowed kind, so its message also suggests that the
// sign-in may have expired.
CloudError refused(std::string_view what, std::uint16_t status) {
    return CloudError::not_allowed(fmt::format("{}: HTTP {}", what, http::status_with_reason(status)));
}

// The checks of a report to store, in the order the player should hear of them.
std::optional<CloudError> check_report(const ReportRequest& request,
                                       const std::optional<std::string>& game_version) {
    if (request.comment) {
        if (auto phrase = check_banned_words_in(*request.comment))
            return CloudError::message(fmt::format("Reports can't contain \"{}\".", *phrase));
    }
    if (!game_version) return CloudError::message("The game version isn't known yet.");
    // The option is dereferenced without a test, so callers must pass a request that has one.
    // Trimming first means a comment of spaces doesn't satisfy a problem answer.
    if (is_problem_answer(*request.option) && !trimmed_comment(request.comment))
        return CloudError::message("Say briefly what goes wrong.");
    // vote_key would turn a blank id or version into "_" and the report would be stored under that
    // key, so blanks are refused here.
    if (is_blank(request.modId) || is_blank(request.version) || is_blank(*game_version))
        return CloudError::message("A report needs the mod, its version and the game version.");
    return std::nullopt;
}

// Expects a comment that is already trimmed and not empty; with none, the field is left out of the
// record altogether.
std::string report_record(VoteOption option, std::string_view game_version,
                          const std::optional<std::string>& comment) {
    json::Json record = json::Json::object();
    record["option"] = vote_option_name(option);
    record["vintageStoryVersion"] = std::string(trim_white_space(game_version));
    record["updatedUtc"] = now_rfc3339();
    if (comment) record["comment"] = *comment;
    return json::write_compact(record);
}

}  // namespace

// The result serves as one path segment, so '+', '/' and the padding are taken out. "1.2.3"
// encodes to "MS4yLjM=" and becomes "MS4yLjM". The "_" for empty text can't clash with a real key,
// as even one byte encodes to two characters. decode_vote_key reverses this, so the two must
// change together.
std::string vote_key(std::string_view text) {
    const auto trimmed = trim_white_space(text);
    if (trimmed.empty()) return "_";
    auto key = encode_base64(trimmed);
    while (!key.empty() && key.back() == '=') key.pop_back();
    std::replace(key.begin(), key.end(), '+', '-');
    std::replace(key.begin(), key.end(), '/', '_');
    return key;
}

// Returns a reference so that a caller can increment the counter in place. The last answer leaves
// the switch and shares the final return, which gives every path a result.
std::uint32_t& vote_count(VoteSummary& summary, VoteOption option) {
    switch (option) {
        case VoteOption::fullyFunctional: return summary.fullyFunctional;
        case VoteOption::noIssuesSoFar: return summary.noIssuesSoFar;
        case VoteOption::someIssuesButWorks: return summary.someIssuesButWorks;
        case VoteOption::notFunctional: return summary.notFunctional;
        case VoteOption::crashesOrFreezesGame: break;
    }
    return summary.crashesOrFreezesGame;
}

VoteSummary summarize_reports(json::Value users, std::string_view my_user_id,
                              double fetched_ms) {
    VoteSummary summary;
    summary.fetchedMs = fetched_ms;
    for (const auto user : users.members()) {
        const json::Value record = user.value();
        const auto found = record.find("option");
        // A record without a readable answer is skipped whole: neither its comment nor its being
        // the player's own is noted.
        if (!found || !found->is_string()) continue;
        const auto option = report_option_from_str(found->get_string());
        if (!option) continue;
        std::optional<std::string> comment;
        // A comment of another type is dropped, but the answer beside it still counts.
        if (const auto c = record.find("comment"); c && c->is_string())
            comment = trimmed_comment(std::string(c->get_string()));
        ++vote_count(summary, *option);
        auto& comments = summary.problemComments;
        // Comments are compared after trimming and by exact text, so "crash" and " crash " are
        // listed once while "Crash" is listed as well. The linear search keeps them in the order
        // they were met.
        if (is_problem_answer(*option) && comment &&
            std::find(comments.begin(), comments.end(), *comment) == comments.end())
            comments.push_back(*comment);
        // The keys of the node are user ids. The comment is kept here for a working answer too,
        // although problemComments leaves it out.
        if (!my_user_id.empty() && user.key() == my_user_id) {
            summary.myVote = option;
            summary.myComment = comment;
        }
    }
    return summary;
}

Result<VoteSummary, CloudError> read_vote_summary(const CloudStore& store, std::string_view mod_id,
                                                  std::string_view version) {
    auto reply = conditional_get(store, votes_segments(mod_id, version), std::nullopt);
    if (!reply) return Err{std::move(reply).error()};
    // Stays empty for a 404, which means that nobody has reported yet, and for a body that doesn't
    // parse; both give a summary with zero counts.
    std::optional<json::Document> users;
    if (reply->status >= 200 && reply->status < 300) {
        if (auto parsed = json::Document::parse(reply->body)) users = std::move(parsed).value();
    } else if (reply->status != 404) {
        // Returns before remember_summary, so a failed read leaves the earlier cache entry in
        // place.
        return Err{CloudError::unexpected(fmt::format("Reading reports: HTTP {}", reply->status))};
    }
    auto summary = summarize_reports(users ? users->root() : json::Value(), reply->uid, now_ms());
    remember_summary(store.cache_folder, mod_id, version, summary);
    return summary;
}

Result<VoteSummary, CloudError> submit_mod_report(const CloudStore& store,
                                                  const ReportRequest& request,
                                                  const std::optional<std::string>& game_version) {
    // A removal skips these checks, so it works without a known game version or a comment.
    if (request.option) {
        if (auto problem = check_report(request, game_version)) return Err{std::move(*problem)};
    }
    auto session = keyed_session(*store.auth);
    if (!session) return Err{std::move(session).error()};
    auto segments = votes_segments(request.modId, request.version);
    // The user id ends the path, which gives each player one record per mod version: sending again
    // replaces the earlier answer.
    segments.push_back(session->userId);
    if (request.option) {
        // check_report has already turned away a missing game version, so both dereferences have a
        // value.
        const auto body =
            report_record(*request.option, *game_version, trimmed_comment(request.comment));
        auto reply = authed_request(store, "PUT", segments, std::nullopt, body);
        if (!reply) return Err{std::move(reply).error()};
        if (reply->status < 200 || reply->status >= 300)
            return Err{refused("Sending the report", reply->status)};
    } else {
        auto reply = authed_request(store, "DELETE", segments);
        if (!reply) return Err{std::move(reply).error()};
        // A 404 means there was no report left to remove, which is the state asked for, so it
        // counts as success.
        if ((reply->status < 200 || reply->status >= 300) && reply->status != 404)
            return Err{refused("Removing the report", reply->status)};
    }
    // If this read fails, the caller gets its error even though the report has already been stored
    // or removed.
    return read_vote_summary(store, request.modId, request.version);
}

}  // namespace tovrin::cloud
