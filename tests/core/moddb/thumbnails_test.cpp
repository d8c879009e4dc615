// The browser cards' thumbnails: how long a learned picture is kept, how long a failed request
// holds back the next, and what offline mode leaves out.
#include <gtest/gtest.h>

#include "core/moddb/cache.h"
#include "core/moddb/thumbnails.h"
#include "moddb_fixture.h"

namespace tovrin::moddb {
namespace {

// Drives browse_thumbnails against the fake Mod DB with the clock held in now_, so a test ages a
// picture by assigning a time instead of waiting.
class ThumbnailsTest : public ModDbFixture {
protected:
    static std::string picture(const std::string& name) { return "https://cdn.example/" + name; }
    static json::Json mod_with_logo(const std::string& name) {
        return json::Json({{"name", "m"}, {"logofiledb", picture(name)}});
    }
    // Replaces the cached single-mod record, so an answer taken from it shows.
    void cache_record(const std::string& id, const std::string& logo) {
        // The record is written with the clock's value at the moment of the call, so the order of
        // this call and a change of now_ matters.
        ASSERT_TRUE(write_cache_entry(client_->cache_folder(), id, mod_with_logo(logo), now_.load()));
    }
    ThumbnailReply thumbnails(const std::vector<std::string>& ids) {
        return browse_thumbnails(*client_, ids);
    }
};

TEST_F(ThumbnailsTest, APictureIsKeptForAWeekAndOneDatedAheadIsLookedUpAgain) {
    serve("api/mod/carryon.json",
          R"({"statuscode":"200","mod":{"name":"m","logofiledb":"https://cdn.example/first.png"}})");
    const double learned = now_.load();
    // Two spellings of one id collapse into a single lower-case member, which is why only one
    // request is counted below.
    EXPECT_EQ(thumbnails({"CarryOn", "carryon"}),
              (ThumbnailReply{{"carryon", picture("first.png")}}));
    EXPECT_EQ(fake_.requests_under("/api/mod/"), 1);

    // From here the cached record and the remembered picture differ, so the name in the answer
    // shows which of the two it came from.
    cache_record("carryon", "second.png");
    now_ = learned + thumb_keep_ms;
    EXPECT_EQ(thumbnails({"carryon"}).at("carryon"), picture("first.png")) << "a week old: kept";
    // One millisecond past the limit is the first age that counts as too old; the limit itself
    // still keeps the picture.
    now_ = learned + thumb_keep_ms + 1;
    EXPECT_EQ(thumbnails({"carryon"}).at("carryon"), picture("second.png"))
        << "older: taken again from the cached record, without a request";

    cache_record("carryon", "third.png");
    // The picture was learned at thumb_keep_ms + 1, so the clock now stands 1 ms before it. A
    // picture from the future is not trusted to be young, or a clock set back could keep it far
    // too long.
    now_ = learned + thumb_keep_ms;  // the picture just learned is dated after this call's start
    EXPECT_EQ(thumbnails({"carryon"}).at("carryon"), picture("third.png"));
    EXPECT_EQ(fake_.requests_under("/api/mod/"), 1);
    EXPECT_TRUE(thumbnails({}).empty());
}

TEST_F(ThumbnailsTest, AFailedRequestWaitsTenMinutesAndOfflineRecordsNoFailure) {
    behave(R"({"/api/mod/flaky": {"status": 500, "body": "down"}})");
    const double failed = now_.load();
    EXPECT_TRUE(thumbnails({"flaky"}).empty()) << "failed now: no member";
    EXPECT_EQ(fake_.requests_to("/api/mod/flaky"), 1);
    // The two empty answers differ: no member means the request failed just now, while a null
    // member means there is no picture to show and the card need not ask again yet.
    now_ = failed + thumb_retry_pause_ms;
    EXPECT_EQ(thumbnails({"flaky"}), (ThumbnailReply{{"flaky", std::nullopt}}));
    EXPECT_EQ(fake_.requests_to("/api/mod/flaky"), 1) << "ten minutes exactly: still held back";
    now_ = failed + thumb_retry_pause_ms + 1;
    EXPECT_TRUE(thumbnails({"flaky"}).empty());
    EXPECT_EQ(fake_.requests_to("/api/mod/flaky"), 2);

    // The id is new on purpose. Had the offline call noted a failure, the call after it would be
    // held back and the request count at the end would stay 0.
    client_->set_offline(true);
    EXPECT_TRUE(thumbnails({"unseen"}).empty()) << "offline: neither memory nor record";
    client_->set_offline(false);
    EXPECT_EQ(thumbnails({"unseen"}), (ThumbnailReply{{"unseen", std::nullopt}}))
        << "asked at once: offline recorded no failure; unknown to the Mod DB, so null";
    EXPECT_EQ(fake_.requests_to("/api/mod/unseen"), 1);
}

}  // namespace
}  // namespace tovrin::moddb
