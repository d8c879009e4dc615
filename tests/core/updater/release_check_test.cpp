/*
 * Runs check_for_update against a loopback feed that each test fills through its fixture, then
 * compares the returned answer, the log lines and the requests the feed received. A check reads
 * the release list, picks a newer release, reads its manifest asset if it has one, and stores the
 * answer in the cache passed in. Tests that call it twice with cache_ depend on the order: a
 * stored answer hides later changes of the feed until now_ has moved on by an hour. requests()
 * hands back what arrived since its last call, so an empty result after a check means that the
 * cache answered.
 */
#include "core/updater/release_check.h"

#include <gtest/gtest.h>

#include "tests/core/http/loopback_server.h"
#include "tests/core/updater/feed_fixture.h"

namespace tovrin::updater {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::json;

class ReleaseCheck : public tovrin::testing::FeedFixture {};

TEST_F(ReleaseCheck, NewerReleaseIsReportedAndItsAnswerReusedForAnHour) {
    // The running version is 3.0.2, so 3.0.1 is passed over although it comes first in the list.
    publish_releases(Json::array({release("v3.0.1"), release("v3.1.0", {manifest_asset()})}));
    publish_build("3.1.0", "new build");

    const auto first = check_for_update(setup(), cache_);
    ASSERT_TRUE(first.ok()) << first.error();
    ASSERT_TRUE(first->update);
    const auto& update = *first->update;
    EXPECT_EQ(update.version, "3.1.0");
    EXPECT_EQ(update.pageUrl.value_or(""), "https://example.com/releases/v3.1.0");
    EXPECT_EQ(update.notes.value_or(""), "  Release notes\n");
    EXPECT_TRUE(update.canInstall);
    ASSERT_TRUE(update.manifest);
    EXPECT_EQ(update.manifest->version, "3.1.0");
    // A check stops at the manifest and does not download the build. Reading the record here also
    // empties it, which the cached check below relies on.
    EXPECT_EQ(requests(),
              (std::vector<std::string>{list_request() + " 200", "GET /download/latest.json 200"}));
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].level, UpdateLogLevel::Info);
    EXPECT_EQ(
        log_[0].text,
        "Update check: Tovrin 3.1.0 is available (running 3.0.2, installable in the app: true)");

    // The feed changes, but within the hour the cached answer stands, without a request or a log.
    publish_releases(Json::array({release("v3.2.0")}));
    // The answer was stored at age 0 and is still served at 3599 s. The further second below
    // brings it to 3600 s, which already counts as stale.
    now_ += 3599s;
    const auto cached = check_for_update(setup(), cache_);
    ASSERT_TRUE(cached.ok());
    EXPECT_EQ(cached->update->version, "3.1.0");
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(log_.size(), 1u);

    now_ += 1s;
    const auto renewed = check_for_update(setup(), cache_);
    ASSERT_TRUE(renewed.ok());
    EXPECT_EQ(renewed->update->version, "3.2.0");
    // The new release lists no manifest asset, so there is nothing to install from and the list is
    // the only request.
    EXPECT_FALSE(renewed->update->canInstall);
    EXPECT_EQ(requests(), std::vector<std::string>{list_request() + " 200"});
}

TEST_F(ReleaseCheck, NoNewerReleaseIsLoggedAndCachedToo) {
    // Neither release counts as newer: the first equals the running version, and a pre-release is
    // passed over while a full release is running.
    publish_releases(Json::array({release("v3.0.2"), release("v3.1.0-beta.1")}));
    const auto answer = check_for_update(setup(), cache_);
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_FALSE(answer->update);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].text, "Update check: 3.0.2 is the newest version");
    EXPECT_EQ(requests().size(), 1u);
    EXPECT_TRUE(check_for_update(setup(), cache_).ok());
    EXPECT_TRUE(requests().empty());
}

TEST_F(ReleaseCheck, ManifestProblemsLeaveTheUpdateUninstallable) {
    // The entry has both members the parser demands. Their values are not judged when the manifest
    // is read, so "s" and "u" are enough for it to be kept.
    const Json this_platform = {
        {std::string(update_platform_key), {{"signature", "s"}, {"url", "u"}}}};
    struct Case {
        const char* name;
        std::string tag;
        std::string asset_name;
        std::optional<Json> manifest;  // none: the manifest address answers 404
        // True when the manifest could be read and stays in the update even though it cannot be
        // installed from; false when it was unreadable or its asset was not recognised.
        bool manifest_kept;
    };
    // A manifest has to name the release's exact version, build metadata included, so 3.1.0 does
    // not serve the tag v3.1.0+7. It also needs an entry under this platform's own key, and the
    // asset name is matched with its case, so "Latest.json" is not taken for the manifest.
    const Case cases[] = {
        {"manifest of another version", "v3.1.0", "latest.json",
         Json{{"version", "3.1.1"}, {"platforms", this_platform}}, true},
        {"build metadata differs", "v3.1.0+7", "latest.json",
         Json{{"version", "3.1.0"}, {"platforms", this_platform}}, true},
        {"no platforms", "v3.1.0", "latest.json", Json{{"version", "v3.1.0"}}, true},
        {"only the Windows build", "v3.1.0", "latest.json",
         Json{{"version", "3.1.0"},
              {"platforms", {{"windows-x86_64-portable", {{"signature", "s"}, {"url", "u"}}}}}},
         true},
        {"entry without a signature", "v3.1.0", "latest.json",
         Json{{"version", "3.1.0"},
              {"platforms", {{std::string(update_platform_key), {{"url", "u"}}}}}},
         false},
        {"asset name in another case", "v3.1.0", "Latest.json",
         Json{{"version", "3.1.0"}, {"platforms", this_platform}}, false},
    };
    for (const auto& c : cases) {
        // Each case needs an empty cache: with a shared one, the first case's answer would be
        // returned for all the later ones.
        UpdateCheckCache cache;
        log_.clear();
        publish_releases(Json::array({release(c.tag, {manifest_asset(c.asset_name)})}));
        publish_manifest(*c.manifest);
        const auto answer = check_for_update(setup(), cache);
        ASSERT_TRUE(answer.ok()) << c.name << ": " << answer.error();
        ASSERT_TRUE(answer->update) << c.name;
        EXPECT_FALSE(answer->update->canInstall) << c.name;
        // An unreadable manifest is dropped without a warning, unlike one that cannot be fetched,
        // which the next test covers.
        EXPECT_EQ(answer->update->manifest.has_value(), c.manifest_kept) << c.name;
        ASSERT_EQ(log_.size(), 1u) << c.name;  // the availability line; no warning
        EXPECT_NE(log_[0].text.find("installable in the app: false"), std::string::npos) << c.name;
    }
}

TEST_F(ReleaseCheck, MissingManifestIsOneWarningAndTheAnswerIsStillCached) {
    auto blank_notes = release("v3.1.0", {manifest_asset()});
    // A body of nothing but white space becomes no notes at all, whereas the first test shows that
    // other notes keep their outer spaces and line end.
    blank_notes["body"] = " \n\t ";
    // The release lists a manifest asset, but nothing is served at its address, so the second
    // request answers 404. The check still succeeds and reports the update without a manifest.
    publish_releases(Json::array({blank_notes}));
    const auto answer = check_for_update(setup(), cache_);
    ASSERT_TRUE(answer.ok()) << answer.error();
    ASSERT_TRUE(answer->update);
    EXPECT_FALSE(answer->update->canInstall);
    EXPECT_FALSE(answer->update->manifest);
    EXPECT_FALSE(answer->update->notes);
    const auto address = feed_.url("/download/latest.json");
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_EQ(log_[0].level, UpdateLogLevel::Warn);
    EXPECT_EQ(log_[0].text,
              "Could not read " + address + ": HTTP status 404 Not Found for " + address);
    EXPECT_EQ(requests().size(), 2u);
    EXPECT_TRUE(check_for_update(setup(), cache_).ok());
    EXPECT_TRUE(requests().empty());
}

TEST_F(ReleaseCheck, ExecutableThatCannotBeReplacedMakesTheUpdateUninstallable) {
    publish_releases(Json::array({release("v3.1.0", {manifest_asset()})}));
    publish_build("3.1.0", "new build");
    auto s = setup();
    // No file exists at this path. Release, manifest and key are all good, so the executable alone
    // decides that canInstall is false.
    s.executable = dir_ / "app" / "not-there";
    const auto answer = check_for_update(s, cache_);
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_FALSE(answer->update->canInstall);
    EXPECT_TRUE(answer->update->manifest);
}

TEST_F(ReleaseCheck, BuildWithoutAnUpdateKeyOffersNoInstall) {
    publish_releases(Json::array({release("v3.1.0", {manifest_asset()})}));
    publish_build("3.1.0", "new build");
    auto s = setup();
    // A signature cannot be verified without a key, so the update is still reported but not
    // offered for install.
    s.update_key.clear();
    const auto answer = check_for_update(s, cache_);
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_FALSE(answer->update->canInstall);
}

TEST_F(ReleaseCheck, FailuresAreReturnedAndNotCached) {
    const auto list_address = feed_.url("/repos/Kelpwood/Tovrin/releases");
    struct Case {
        const char* name;
        std::optional<std::string> list;  // none: the release list answers 404
        std::string error;
    };
    // The two beginnings tell the stages apart: a list that arrived but has the wrong shape "could
    // not be read", while a failed request means the check itself failed. Releases are counted
    // from 1 in these texts, so the first element is "release 1".
    const Case cases[] = {
        {"list is an object", R"({"message": "rate limited"})",
         "Could not read the release list: the release list is not a JSON array"},
        {"release without tag", R"([{"name": "v3.1.0"}])",
         "Could not read the release list: release 1 has no `tag_name`"},
        {"list missing", std::nullopt,
         "Could not check for updates: HTTP status 404 Not Found for " + list_address},
    };
    for (const auto& c : cases) {
        if (c.list) {
            feed_.serve("/repos/Kelpwood/Tovrin/releases", *c.list);
        } else {
            feed_.remove("/repos/Kelpwood/Tovrin/releases");
        }
        // The cases share cache_ on purpose: a stored failure would show up in the next case as a
        // wrong error or a missing request.
        const auto answer = check_for_update(setup(), cache_);
        ASSERT_FALSE(answer.ok()) << c.name;
        EXPECT_EQ(answer.error(), c.error) << c.name;
        EXPECT_EQ(requests().size(), 1u) << c.name;  // nothing cached: every check asks again
    }
    // Failures go to the caller only and write no log line.
    EXPECT_TRUE(log_.empty());

    // A readable list is served again, so that a request sent by either check below would succeed
    // and show up in the final requests().
    publish_releases(Json::array());
    auto bad_version = setup();
    // Two numbers do not make a semantic version. The running version is judged before anything is
    // requested.
    bad_version.manager_version = "3.0";
    const auto bad = check_for_update(bad_version, cache_);
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error(), "Bad app version 3.0");

    auto insecure = setup();
    // The feed is served over plain http on a loopback address, which is accepted only while this
    // flag is set.
    insecure.allow_loopback_http = false;
    const auto refused = check_for_update(insecure, cache_);
    ASSERT_FALSE(refused.ok());
    // Searching backwards from position 0 can match only at the very start, so this compares the
    // beginning of the text and leaves the address after it open.
    EXPECT_EQ(
        refused.error().rfind("Could not check for updates: refused an insecure (http) address", 0),
        0u)
        << refused.error();
    EXPECT_TRUE(requests().empty());
}

TEST_F(ReleaseCheck, UnreachableFeedIsACheckError) {
    auto s = setup();
    // With nothing listening on the port the request fails before any HTTP status exists, so the
    // error speaks of the connection instead.
    const int closed_port = tovrin::testing::closed_loopback_port();
    s.release_api = "http://127.0.0.1:" + std::to_string(closed_port) + "/";
    const auto answer = check_for_update(s, cache_);
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error().rfind("Could not check for updates: could not connect to", 0), 0u)
        << answer.error();
}

}  // namespace
}  // namespace tovrin::updater
