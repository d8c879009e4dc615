// VoteSummary and ReportRequest: what the mod-report commands answer and take. Plain values,
// declared once for JSON, the type registry and the page's TypeScript.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/cloud/reports/vote_option.h"
#include "core/describe/describe.h"

namespace tovrin::cloud {

// Filled by summarize_reports, one counter per answer. The counters stay separate fields because
// each is a named JSON field; vote_count picks the one for an answer.
struct VoteSummary {
    std::uint32_t fullyFunctional = 0;
    std::uint32_t noIssuesSoFar = 0;
    std::uint32_t someIssuesButWorks = 0;
    std::uint32_t notFunctional = 0;
    std::uint32_t crashesOrFreezesGame = 0;
    std::vector<std::string> problemComments;
    // None when no player is known or the player has no readable report on this version.
    std::optional<VoteOption> myVote;
    // Set together with myVote, and none when the player's comment is absent or blank.
    std::optional<std::string> myComment;
    double fetchedMs = 0;

    // Compares fetchedMs too, so two reads of unchanged reports at different moments are unequal.
    bool operator==(const VoteSummary&) const = default;
};

// The count of `option`'s answers.
std::uint32_t& vote_count(VoteSummary& summary, VoteOption option);

// The input of submit_mod_report; the player and the game version aren't part of it and come from
// the session and the caller.
struct ReportRequest {
    std::string modId;
    std::string version;
    std::optional<VoteOption> option;  // none removes the player's report
    // Required for the two problem answers, optional for the others, and ignored when the report
    // is being removed.
    std::optional<std::string> comment;

    bool operator==(const ReportRequest&) const = default;
};

}  // namespace tovrin::cloud

namespace tovrin {

// A field added to the struct has to be listed here as well to be part of its description.
template <>
inline constexpr auto describe<cloud::VoteSummary> = desc::record(
    "VoteSummary", desc::doc("The players' reports on one mod version."),
    desc::field("fullyFunctional", &cloud::VoteSummary::fullyFunctional),
    desc::field("noIssuesSoFar", &cloud::VoteSummary::noIssuesSoFar),
    desc::field("someIssuesButWorks", &cloud::VoteSummary::someIssuesButWorks),
    desc::field("notFunctional", &cloud::VoteSummary::notFunctional),
    desc::field("crashesOrFreezesGame", &cloud::VoteSummary::crashesOrFreezesGame),
    desc::field("problemComments", &cloud::VoteSummary::problemComments,
                desc::doc("Distinct comments of the problem answers, first seen first.")),
    desc::field("myVote", &cloud::VoteSummary::myVote, desc::doc("Your own answer.")),
    desc::field("myComment", &cloud::VoteSummary::myComment, desc::doc("Your own comment.")),
    desc::field("fetchedMs", &cloud::VoteSummary::fetchedMs,
                desc::doc("When the reports were read (Unix milliseconds).")));

template <>
inline constexpr auto describe<cloud::ReportRequest> = desc::record(
    "ReportRequest", desc::doc("Your report on one mod version."),
    desc::field("modId", &cloud::ReportRequest::modId),
    desc::field("version", &cloud::ReportRequest::version),
    desc::field("option", &cloud::ReportRequest::option,
                desc::doc("Your answer; null removes your report.")),
    desc::field("comment", &cloud::ReportRequest::comment));

}  // namespace tovrin
