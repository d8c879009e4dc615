// Report keys, stored answers and the summary of one mod version's reports.
#include <gtest/gtest.h>

#include "core/cloud/reports/mod_reports.h"

namespace tovrin::cloud {
namespace {

// Checks how mod reports are keyed, read and summed up, with literal input and no cloud. Keys are
// the trimmed text in unpadded URL-safe base64, with "_" for blank text; stored answers match
// whatever their case and outer spaces.
TEST(ModReports, KeysAndStoredAnswers) {
    EXPECT_EQ(vote_key("  "), "_");
    EXPECT_EQ(vote_key(" a "), "YQ");
    EXPECT_EQ(vote_key("ab"), "YWI");
    EXPECT_EQ(vote_key("abc"), "YWJj");
    // The last two groups of six bits are both 63, which plain base64 would write as "//", and a
    // slash would split a database path.
    EXPECT_EQ(vote_key("\xC3\xBF\xFF"), "w7__") << "the URL-safe alphabet";
    EXPECT_EQ(report_option_from_str("  WORKINGPERFECTLY "), VoteOption::fullyFunctional);
    EXPECT_EQ(report_option_from_str("working perfectly"), std::nullopt);
    EXPECT_EQ(report_option_from_str("NotWorking"), VoteOption::notFunctional);
}

TEST(ModReports, SummaryOfTheReports) {
    const auto users = json::parse_json(R"({
        "u1": {"option": "notFunctional", "comment": " breaks "},
        "u2": {"option": "crashesOrFreezesGame", "comment": "breaks"},
        "me": {"option": "fullyFunctional", "comment": " fine "},
        "u3": {"option": "maybe"},
        "u4": "not a record"})").value();
    const auto summary = summarize_reports(users, "me", 5);
    EXPECT_EQ(summary.notFunctional, 1u);
    EXPECT_EQ(summary.crashesOrFreezesGame, 1u);
    EXPECT_EQ(summary.fullyFunctional, 1u);
    // Both problem comments trim to "breaks" and are listed once; the comment on a working report
    // is left out.
    EXPECT_EQ(summary.problemComments, std::vector<std::string>{"breaks"});
    EXPECT_EQ(summary.myVote, VoteOption::fullyFunctional);
    EXPECT_EQ(summary.myComment, "fine");
    EXPECT_EQ(summary.fetchedMs, 5.0);

    // An unknown option such as "maybe" yields no vote, even for the player's own record.
    const auto unreadable_own = summarize_reports(users, "u3", 5);
    EXPECT_EQ(unreadable_own.myVote, std::nullopt);
    EXPECT_EQ(summarize_reports(users, "", 5).myVote, std::nullopt) << "no player, no own vote";
}

}  // namespace
}  // namespace tovrin::cloud
