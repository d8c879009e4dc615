// The process-wide community slot against fake-cloud: a second load within a minute makes no
// request, a load after the slot expired reads the reports again in bounded pages, one mod over
// a page's cap is left out without the others, and offline mode builds from the disk caches with
// the offline text.
#include <chrono>

#include <gtest/gtest.h>

#include "app/state/vote_signals.h"
#include "core/cloud/reports/mod_reports.h"
#include "state_fixture.h"
#include "tools/devtool/fakes/fake_cloud.h"

namespace tovrin::app::testing {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Filtering by status lets a test count only the answered reads of the reports node; requests to
// other paths do not disturb the count.
int votes_requests(const tovrin::testing::FakeCloud& fake, int status) {
    int n = 0;
    for (const auto& r : fake.requests())
        n += r["path"] == "/current/compatVotes.json" && r["status"] == status;
    return n;
}

TEST(VoteSignalsSlot, ReusesItsLoadAndRefreshesInBoundedPages) {
    tovrin::testing::FakeCloud fake;
    Json votes = Json::object();
    // Reports nest as mod, version, users, user. Mod and version names are stored through
    // vote_key, while the loaded counts are looked up below by the plain names "alpha" and "1.0".
    votes[cloud::vote_key("alpha")][cloud::vote_key("1.0")]["users"]["u1"] = {{"option", "notFunctional"}};
    // Past a page of mods, and one mod flooded past a page's bytes (8 MiB).
    for (int i = 0; i < 450; ++i)
        votes[cloud::vote_key("mod" + std::to_string(i))][cloud::vote_key("1")]["users"]["u1"] = {{"option", "fullyFunctional"}};
    Json flood = Json::object();
    // The comments alone come to 2300 * 4000 = 9,200,000 bytes, above the 8,388,608 of 8 MiB, so
    // this one mod cannot fit in a page.
    for (int i = 0; i < 2300; ++i)
        flood["u" + std::to_string(i)] = {{"option", "crashesOrFreezesGame"}, {"comment", std::string(4000, 'x')}};
    votes[cloud::vote_key("flooded")][cloud::vote_key("1")]["users"] = flood;
    fake.seed({{"current", {{"compatVotes", votes}}}});
    const TempHome home;
    const cloud::CloudProjectConfig project{
        fake.variable("TOVRIN_CLOUD_DATABASE"), fake.variable("TOVRIN_CLOUD_API_KEY"),
        fake.variable("TOVRIN_CLOUD_SIGN_UP"), fake.variable("TOVRIN_CLOUD_TOKEN")};
    // Built directly, because home.state() would pass empty cloud settings instead of the fake's.
    const auto state = std::make_shared<AppState>(home.folders(), project, project, no_game);
    auto now = std::chrono::steady_clock::now();
    // The clock reads the local variable by reference, so adding to `now` moves time without
    // waiting.
    set_vote_signals_clock([&now] { return now; });

    const auto first = load_vote_signals(*state);
    EXPECT_FALSE(first.error) << *first.error;
    // The single notFunctional report is the 1 in the fourth place.
    EXPECT_EQ(first.data->report_counts.at("alpha").at("1.0"), (cloud::VoteCounts{0, 0, 0, 1, 0}));
    // 450 numbered mods plus alpha; the flooded one is missing without costing any of the others.
    EXPECT_EQ(first.data->report_counts.size(), 451u);
    EXPECT_FALSE(first.data->report_counts.contains("flooded"));
    // Each read of the reports node must be either limited in its number of entries or shallow, so
    // none fetches the whole node at once.
    for (const auto& r : fake.requests()) {
        if (r["path"] == "/current/compatVotes.json") {
            EXPECT_TRUE(r.value("query", "").find("limitToFirst=") != std::string::npos ||
                        r.value("query", "") == "shallow=true&")
                << r;
        }
    }
    // Still inside the minute: the same data comes back and the number of successful reads stays
    // put.
    now += 59s;
    const auto requests = votes_requests(fake, 200);
    const auto second = load_vote_signals(*state);
    EXPECT_EQ(second.data, first.data);
    EXPECT_EQ(votes_requests(fake, 200), requests);

    // Now 31 minutes and 59 seconds after the first load, so the slot has expired and new reads
    // must show up.
    now += 31min;
    const auto third = load_vote_signals(*state);
    EXPECT_GT(votes_requests(fake, 200), requests);
    EXPECT_EQ(third.data->report_counts, first.data->report_counts);
    EXPECT_EQ(third.data->index.modlists, 0u);
    // The clock is shared by the whole process and refers to a local variable, so it has to be
    // replaced before this test returns.
    set_vote_signals_clock([] { return std::chrono::steady_clock::now(); });
}

TEST(VoteSignalsSlot, OfflineBuildsFromTheDiskAndRetriesAfterFiveMinutes) {
    const TempHome home;
    Settings settings;
    settings.offline_mode = true;
    home.save(settings);
    const auto state = home.state();
    auto now = std::chrono::steady_clock::now();
    set_vote_signals_clock([&now] { return now; });

    const auto first = load_vote_signals(*state);
    // An error does not mean there is no data: the text is set and the data is still there, with
    // empty sets.
    EXPECT_EQ(first.error, "Offline mode is on. Turn it off to use online modlists.");
    EXPECT_TRUE(first.data->index.sets.empty());
    // Four minutes after the first load the slot still holds the same data. Two more make six,
    // past the five-minute limit, and the load builds a new object, which is why the comparison
    // turns to unequal.
    now += 4min;
    EXPECT_EQ(load_vote_signals(*state).data, first.data);
    now += 2min;
    EXPECT_NE(load_vote_signals(*state).data, first.data);
    set_vote_signals_clock([] { return std::chrono::steady_clock::now(); });
}

}  // namespace
}  // namespace tovrin::app::testing
