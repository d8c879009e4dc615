// Mod record lookups: freshness, duplicates, at most four in flight, one fetched time, errors.
#include <gtest/gtest.h>

#include "core/moddb/cache.h"
#include "core/moddb/lookup.h"
#include "support/temp_dir.h"
#include "moddb_fixture.h"

namespace tovrin::moddb {
namespace {

class LookupTest : public ModDbFixture {
protected:
    void SetUp() override {
        ModDbFixture::SetUp();
        // Gated replies wait for their companions; on a busy machine that can take over a second.
        client_ = make_client(fake_.base(), std::chrono::seconds(20));
        for (int i = 0; i < 10; ++i)
            serve("api/mod/m" + std::to_string(i) + ".json",
                  R"({"statuscode":"200","mod":{"name":"m)" + std::to_string(i) + "\"}}");
        serve("api/mod/CarryOn.json", R"({"mod":{"name":"Carry On"}})");
    }
};

TEST_F(LookupTest, TenLookupsStayAtFourInFlightWithOneFetchedTime) {
    behave(R"({"/api/mod/m0": {"gate": 4}, "/api/mod/m1": {"gate": 4},
               "/api/mod/m2": {"gate": 4}, "/api/mod/m3": {"gate": 4}})");
    std::vector<std::string> ids;
    for (int i = 0; i < 10; ++i) ids.push_back("m" + std::to_string(i));
    const auto result = lookup_mods(*client_, ids, false);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.fetched, 10u);
    EXPECT_EQ(fake_.max_in_flight(), 4);
    ASSERT_EQ(result.records.size(), 10u);
    for (const auto& [key, record] : result.records) EXPECT_EQ(record.fetchedMs, now_.load());
}

TEST_F(LookupTest, FreshnessAndSpellings) {
    const auto first = lookup_mods(*client_, {"CarryOn", "carryon"}, false);
    EXPECT_EQ(fake_.requests_under("/api/mod/"), 1);
    ASSERT_EQ(first.records.count("carryon"), 1u);
    EXPECT_EQ(first.records.at("carryon").data["name"], "Carry On");

    now_ = now_ + mod_record_max_age_ms;
    EXPECT_EQ(lookup_mods(*client_, {"carryon"}, false).fetched, 0u);
    now_ = now_ + 1;
    EXPECT_EQ(lookup_mods(*client_, {"carryon"}, false).fetched, 1u);
    EXPECT_EQ(lookup_mods(*client_, {"carryon"}, true).fetched, 1u);

    client_->set_offline(true);
    const auto offline = lookup_mods(*client_, {"carryon", "m1"}, true);
    EXPECT_EQ(offline.fetched, 0u);
    EXPECT_FALSE(offline.error);
    EXPECT_EQ(offline.records.size(), 1u);
}

TEST_F(LookupTest, UnknownModsAndFailures) {
    // The Mod DB's own statuscode 404 (in an HTTP 200 reply): known to be unknown, cached as null.
    const auto unknown = lookup_mod(*client_, "nothing", false);
    ASSERT_TRUE(unknown.record);
    EXPECT_TRUE(unknown.record->data.is_null());
    EXPECT_FALSE(unknown.error);

    // An HTTP error status, 404 included: an error, not null, and nothing cached.
    for (const int status : {503, 404}) {
        behave(R"({"/api/mod/m5": {"status": )" + std::to_string(status) + "}}");
        const auto failed = lookup_mod(*client_, "m5", false);
        EXPECT_FALSE(failed.record) << status;
        ASSERT_TRUE(failed.error) << status;
        EXPECT_EQ(failed.error->rfind("Couldn't reach the Mod DB: HTTP status " +
                                          std::to_string(status), 0), 0u) << *failed.error;
        EXPECT_FALSE(std::filesystem::exists(client_->cache_folder() / "mods" / "m5.json"));
    }

    // A stale record stays when its refresh fails.
    behave("{}");
    ASSERT_TRUE(lookup_mod(*client_, "m6", false).record);
    behave(R"({"/api/mod/m6": {"status": 500, "body": "x"}})");
    now_ = now_ + 2 * mod_record_max_age_ms;
    const auto stale = lookup_mod(*client_, "m6", false);
    ASSERT_TRUE(stale.record);
    EXPECT_TRUE(stale.error);
}

// A long list is read through one listing of the records folder: it finds the same records as
// one read per id, in any spelling, and nothing when the folder is missing.
TEST(CachedModRecords, ALongListFindsWhatEachReadAloneFinds) {
    testing::TempDir dir;
    std::vector<std::string> ids;
    for (int i = 0; i < 100; ++i) ids.push_back("Mod" + std::to_string(i));
    EXPECT_TRUE(load_cached_mod_records(dir.path(), ids).empty());
    for (int i = 0; i < 100; i += 7)
        ASSERT_TRUE(write_cache_entry(dir.path(), "mod" + std::to_string(i),
                                      json::Json{{"name", i}}, 1000 + i));
    ids.push_back("../escape");
    const RecordMap long_read = load_cached_mod_records(dir.path(), ids);
    RecordMap one_by_one;
    for (std::size_t i = 0; i < ids.size(); i += 20) {
        const std::vector<std::string> few(ids.begin() + i, ids.begin() + std::min(i + 20, ids.size()));
        one_by_one.merge(load_cached_mod_records(dir.path(), few));
    }
    EXPECT_EQ(long_read.size(), 15u);
    ASSERT_EQ(long_read.size(), one_by_one.size());
    for (const auto& [id, record] : one_by_one) {
        ASSERT_TRUE(long_read.contains(id)) << id;
        EXPECT_EQ(long_read.at(id).data, record.data) << id;
    }
    EXPECT_EQ(long_read.at("mod14").data["name"], 14);
}

}  // namespace
}  // namespace tovrin::moddb
