// The browser cards' reports: which cached records are fresh enough, which release counts as the
// newest, and how the counts are matched to it.
#include <gtest/gtest.h>

#include "core/moddb/cache.h"
#include "core/moddb/card_reports.h"
#include "moddb_fixture.h"

namespace tovrin::moddb {
namespace {

// Gives card_reports cached records of chosen ages and a fixed table of report counts, then checks
// which release each card names. Ages are set against the fixture's clock now_, and the requests
// the fake server saw tell a cached answer from a refreshed one.
constexpr double hour_ms = 3'600'000;

class CardReportsTest : public ModDbFixture {
protected:
    // The Mod DB's `mod` object with these releases, newest first, and its reply.
    static std::string mod(const std::string& releases) {
        // The bare object is what the cache stores. The server sends the same object wrapped by
        // reply_of(), so the two texts are not interchangeable.
        return R"({"name":"m","releases":[)" + releases + "]}";
    }
    static std::string reply_of(const std::string& mod_object) {
        return R"({"statuscode":"200","mod":)" + mod_object + "}";
    }
    static std::string release(const std::string& version, bool linked = true) {
        // An unlinked release has no mainfile member at all.
        return std::string(R"({"modversion":")") + version + "\"" +
               (linked ? R"(,"mainfile":"/files/)" + version + ".zip\"" : "") + "}";
    }
    void cache(const std::string& id, const std::string& text, double age_ms) {
        ASSERT_TRUE(write_cache_entry(client_->cache_folder(), id, json::Json::parse(text),
                                      now_.load() - age_ms));
    }

    CardReportsReply reports(const std::vector<std::string>& ids) {
        auto signals = std::make_shared<cloud::VoteSignals>();
        signals->report_counts["carryon"]["1.0.0"] = {0, 0, 0, 0, 3};
        signals->report_counts["fresh"]["1.1.0"] = {4, 3, 2, 1, 0};
        signals->report_counts["older"]["0.9.0"] = {1, 0, 0, 0, 0};
        return card_reports(*client_, ids, [&] {
            // Counts the calls, so a test can tell that the signals are loaded once per request
            // and not once per id.
            ++signal_loads;
            // Returns counts together with an error text. The counts are still used, as the first
            // test shows.
            return cloud::VoteSignalsLoad{signals, "unreachable"};
        });
    }

    int signal_loads = 0;
};

TEST_F(CardReportsTest, FreshRecordsAreUsedAndTheNewestLinkedReleaseIsCounted) {
    // Served records differ from the cached ones, so a request would show in the versions.
    for (const char* id : {"fresh", "stale", "carryon", "older", "empty"})
        serve(std::string("api/mod/") + id + ".json", reply_of(mod(release("9.9.9"))));
    // The newest release has no download link, so the counts have to be looked up for 1.1.0, the
    // first one that has.
    cache("fresh", mod(release("2.0.0", false) + "," + release("1.1.0")), 5 * hour_ms);
    cache("stale", mod(release("1.0.0")), card_record_max_age_ms + 1);
    cache("carryon", mod(release("1.0.0")), 0);
    cache("older", mod(release("1.0.0") + "," + release("0.9.0")), 0);
    cache("empty", mod(""), 0);

    // Seven ids, with CarryOn and carryon naming the same mod. The reply is keyed by the
    // lower-case id.
    const auto reply =
        reports({"fresh", "stale", "CarryOn", "carryon", "older", "empty", "unknown"});
    EXPECT_EQ(fake_.requests_to("/api/mod/fresh"), 0) << "five hours old is fresh enough";
    EXPECT_EQ(fake_.requests_to("/api/mod/stale"), 1) << "six hours and a millisecond is not";
    EXPECT_EQ(signal_loads, 1);

    ASSERT_TRUE(reply.contains("fresh") && reply.at("fresh"));
    EXPECT_EQ(reply.at("fresh")->version, "1.1.0") << "a release without a download link is passed over";
    EXPECT_EQ(reply.at("fresh")->counts, (std::vector<std::uint32_t>{4, 3, 2, 1, 0}));
    ASSERT_TRUE(reply.contains("stale"));
    // Present without a value means the release is known but has no reports. An absent id, like
    // "empty" further down, means there is no release to name.
    EXPECT_EQ(reply.at("stale"), std::nullopt) << "the refreshed 9.9.9 has no reports";
    ASSERT_TRUE(reply.contains("carryon") && reply.at("carryon"));
    EXPECT_EQ(reply.at("carryon")->counts, (std::vector<std::uint32_t>{0, 0, 0, 0, 3}));
    ASSERT_TRUE(reply.contains("older"));
    EXPECT_EQ(reply.at("older"), std::nullopt) << "reports on an older release only";
    EXPECT_FALSE(reply.contains("empty"));
    EXPECT_FALSE(reply.contains("unknown")) << "the Mod DB does not know it";
    EXPECT_EQ(reply.size(), 4u) << "CarryOn and carryon are one member";

    EXPECT_TRUE(reports({}).empty());
    // Still two after the empty request, so asking for no ids sends nothing.
    EXPECT_EQ(fake_.requests_under("/"), 2) << "only the stale and the unknown were asked for";
}

TEST_F(CardReportsTest, OfflineAMonthOldRecordStillNamesTheRelease) {
    // Thirty days is far past the six-hour limit, but offline there is no fresher source, so the
    // age is ignored and no request goes out.
    cache("carryon", mod(release("1.0.0")), 30 * 24 * hour_ms);
    client_->set_offline(true);
    const auto reply = reports({"carryon"});
    ASSERT_TRUE(reply.contains("carryon") && reply.at("carryon"));
    EXPECT_EQ(reply.at("carryon")->version, "1.0.0");
    EXPECT_EQ(fake_.requests_under("/"), 0);
}

}  // namespace
}  // namespace tovrin::moddb
