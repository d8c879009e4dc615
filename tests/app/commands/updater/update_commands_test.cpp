// The update commands' bodies in the process, against the devtool's fake release feed: what
// manager_update offers and when it stays quiet, what install_manager_update refuses before it
// downloads, what a bad signature leaves behind, and the install that replaces a copy of an
// executable and asks for the restart.
#include "app/commands/updater/update_commands.h"

#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "core/describe/json.h"
#include "tests/app/commands/updater/update_command_fixture.h"

namespace tovrin::app::testing {
namespace {

using tovrin::testing::read_file;

// Calls the two command bodies directly, with the fixture's setup, cache and movable clock, and
// checks the results against the feed's requests and the captured log. offered_update fills
// cache_, and install_offered_update uses that answer while it is fresh or checks for itself. Both
// work on the same cache_, so the order of calls and the value of now_ decide whether the feed is
// asked. Reading requests() empties the record, and several tests call it just for that before the
// step they measure. The fixture's restarter counts restart requests in place of a real restart.
class UpdateCommands : public UpdateCommandFixture {};

TEST_F(UpdateCommands, ANewerReleaseIsOfferedAndTheAnswerReusedForAnHour) {
    publish_installable();
    const auto state = home_.state();
    const auto offered = offered_update(*state, app_setup(), cache_);
    ASSERT_TRUE(offered.has_value());
    EXPECT_EQ(to_json(*offered).dump(),
              R"({"version":"3.1.0","pageUrl":"https://example.com/releases/v3.1.0",)"
              R"("notes":"  Release notes\n","canInstall":true})");
    // This reading also clears the record, which the empty check after the clock moves relies on.
    EXPECT_EQ(requests(),
              (std::vector<std::string>{list_request() + " 200", "GET /download/latest.json 200"}));
    EXPECT_EQ(updater_log(),
              std::vector<std::string>{"INFO tovrin_app::updater: Update check: Tovrin 3.1.0 is "
                                       "available (running 3.0.2, installable in the app: true)"});

    publish_releases(Json::array());  // the feed changes; the answer of the hour stands
    // The clock stands at 3599 seconds after the check, one short of the hour, so the cached 3.1.0
    // is returned although the feed's list is now empty.
    now_ += std::chrono::seconds(3599);
    const auto again = offered_update(*state, app_setup(), cache_);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->version, "3.1.0");
    EXPECT_TRUE(requests().empty());

    // At 3599 + 1 = 3600 seconds the answer has expired. The check asks again, finds the empty
    // list and stops after one request, as there is no manifest to read.
    now_ += std::chrono::seconds(1);
    EXPECT_FALSE(offered_update(*state, app_setup(), cache_).has_value());
    EXPECT_EQ(requests(), std::vector<std::string>{list_request() + " 200"});
}

TEST_F(UpdateCommands, OfflineModeOffersNothingAndAsksNothing) {
    publish_installable();
    // Puts an installable update into the cache first, so that the offline result can be told
    // apart from an empty cache.
    ASSERT_TRUE(offered_update(*home_.state(), app_setup(), cache_).has_value());
    // Drops the requests of that first check, so the later reading shows only offline ones.
    requests();
    set_offline_mode(true);
    const auto before = updater_log();
    EXPECT_FALSE(offered_update(*home_.state(), app_setup(), cache_).has_value())
        << "offline mode wins even over a cached update";
    // Past the cached hour a check would be due, yet offline mode still keeps the feed from being
    // asked.
    now_ += std::chrono::hours(2);
    EXPECT_FALSE(offered_update(*home_.state(), app_setup(), cache_).has_value());
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(updater_log(), before);
}

TEST_F(UpdateCommands, AFailedCheckIsLoggedAndOffersNothing) {
    // No release list on the feed: it answers 404.
    EXPECT_FALSE(offered_update(*home_.state(), app_setup(), cache_).has_value());
    // Exactly one line is expected, which also shows that the failure is logged at INFO level and
    // not as an error as well.
    const auto log = updater_log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].starts_with(
        "INFO tovrin_app::updater: Update check failed: Could not check for updates: "))
        << log[0];
    EXPECT_NE(log[0].find("404"), std::string::npos) << log[0];
    // A failed check is not remembered: the next one asks again.
    publish_installable();
    // Clears the 404 request, so the two counted next are the list and the manifest of the new
    // check.
    requests();
    EXPECT_TRUE(offered_update(*home_.state(), app_setup(), cache_).has_value());
    EXPECT_EQ(requests().size(), 2u);
}

TEST_F(UpdateCommands, EligibilityOrderAndBuildMetadataThroughTheOffer) {
    Json draft = release("v4.0.0");
    draft["draft"] = true;
    Json flagged = release("v3.2.0");
    flagged["prerelease"] = true;
    // Against the running 3.0.2 the draft 4.0.0, the flagged 3.2.0 and the beta tag drop out,
    // "release-3.1" is not a version, and 3.0.1 is older. That leaves 3.0.2+1, which shows that
    // build metadata counts as newer here and that a tag needs no "v".
    publish_releases(Json::array({draft, flagged, release("v3.1.0-beta.1"), release("3.0.2+1"),
                                  release("release-3.1"), release("v3.0.1")}));
    const auto offered = offered_update(*home_.state(), app_setup(), cache_);
    ASSERT_TRUE(offered.has_value());
    // The build metadata stays in the version shown to the user.
    EXPECT_EQ(offered->version, "3.0.2+1");
    EXPECT_FALSE(offered->can_install) << "that release has no manifest";
}

TEST_F(UpdateCommands, AGoodSignatureReplacesTheExecutableAndAsksForTheRestart) {
    publish_installable("new build");
    const auto state = home_.state();
    // Fills the cache, so the install below can take the answer over without asking again.
    ASSERT_TRUE(offered_update(*state, app_setup(), cache_).has_value());
    requests();

    // The install takes no state, so settings such as offline mode have no part in it.
    const auto installed = install_offered_update(app_setup(), cache_);
    ASSERT_TRUE(installed.ok()) << installed.error().message;
    EXPECT_EQ(read_file(executable_), "new build");
    EXPECT_EQ(executable_folder(), std::vector<std::string>{"tovrin"}) << "no staged file is left";
    // Counted by the fixture's restarter; the test process itself keeps running.
    EXPECT_EQ(restarts_, 1);
    EXPECT_EQ(requests(), std::vector<std::string>{"GET /download/tovrin 200"})
        << "the offered answer is the one installed: no second check";
    const auto log = updater_log();
    ASSERT_GE(log.size(), 2u);
    // Only the last two lines are compared, because the offer above has already logged its own.
    EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
              (std::vector<std::string>{"INFO tovrin_app::updater: Installing Tovrin 3.1.0",
                                        "INFO tovrin_app::updater: Update installed; restarting"}));
}

TEST_F(UpdateCommands, WhatCannotBeInstalledIsRefusedBeforeAnyDownload) {
    // A manifest for the right version whose one platform is another one, so the version check
    // passes and the platform lookup finds nothing.
    const Json no_platform = {
        {"version", "3.1.0"},
        {"platforms", {{"windows-x86_64-portable", {{"signature", "x"}, {"url", "x"}}}}}};
    struct Case {
        std::string name;
        std::function<void()> publish;
        // Matched as a prefix, since the unreadable list's message goes on with details of the
        // error.
        std::string message;
    };
    // The lambdas capture by reference and run one at a time in the loop, so each case sets up the
    // feed when its turn comes, over what the case before left there.
    const std::vector<Case> cases = {
        {"no newer release", [&] { publish_releases(Json::array({release("v3.0.2")})); },
         "No update is available."},
        {"manifest answers 404",
         [&] {
             publish_releases(Json::array({release("v3.1.0", {manifest_asset()})}));
             // The release still names the manifest, but the feed answers 404 for it.
             feed_.remove("/download/latest.json");
         },
         "This update has to be downloaded from the release page."},
        {"manifest without this platform",
         [&] {
             publish_releases(Json::array({release("v3.1.0", {manifest_asset()})}));
             publish_manifest(no_platform);
         },
         "This update has to be downloaded from the release page."},
        {"release list unreadable", [&] { publish_releases(Json::object()); },
         "Could not read the release list: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.publish();
        // Each round moves the clock two hours, beyond the cached hour, so no case is answered
        // from the one before it.
        now_ += std::chrono::hours(2);  // every case checks afresh
        requests();
        // The log grows over all cases, so the number of lines so far marks where this case
        // begins.
        const auto before = updater_log().size();
        const auto installed = install_offered_update(app_setup(), cache_);
        ASSERT_FALSE(installed.ok());
        EXPECT_TRUE(installed.error().message.starts_with(c.message)) << installed.error().message;
        // The manifest lies under /download too, so the check looks for the build's own path and
        // lets a manifest request pass.
        for (const auto& request : requests())
            EXPECT_EQ(request.find("/download/tovrin"), std::string::npos) << request;
        const auto log = updater_log();
        // The capital letter matters: "Installing Tovrin" must not appear, while the check's own
        // line may say "installable in the app".
        for (auto line = log.begin() + before; line != log.end(); ++line)
            EXPECT_EQ(line->find("Install"), std::string::npos) << *line;
        expect_executable_untouched();
    }
    EXPECT_EQ(restarts_, 0);
}

TEST_F(UpdateCommands, ABadSignatureIsRefusedLoggedAndLeavesTheExecutable) {
    publish_installable("new build");
    // The manifest's signature still belongs to "new build", so the bytes served now cannot match
    // it.
    feed_.serve("/download/tovrin", "new build, tampered");
    // Nothing was offered before, so the install makes the check itself; its log line comes ahead
    // of the two looked at below.
    const auto installed = install_offered_update(app_setup(), cache_);
    ASSERT_FALSE(installed.ok());
    const std::string message =
        "The update's signature is not valid: The signature verification failed";
    EXPECT_EQ(installed.error().message, message);
    const auto log = updater_log();
    ASSERT_GE(log.size(), 2u);
    // The version is announced before the download is verified, so this line appears for a refused
    // build too.
    EXPECT_EQ(log[log.size() - 2], "INFO tovrin_app::updater: Installing Tovrin 3.1.0");
    EXPECT_EQ(log.back(), "ERROR tovrin_app::updater: Installing the update failed: " + message);
    expect_executable_untouched();
    EXPECT_EQ(restarts_, 0);
}

TEST_F(UpdateCommands, ASecondInstallWhileOneRunsIsRefusedAtOnce) {
    publish_installable("new build");
    {
        // The first install waits in its restart request until the test lets it go.
        std::promise<void> restarting;
        // The first install can finish only after this promise is fulfilled, so every way out of
        // the block has to come after that.
        std::promise<void> let_go;
        auto released = let_go.get_future().share();
        // Takes the place of the fixture's restarter inside this block. It must be called just
        // once, because a second set_value on the promise would throw.
        const ScopedRestarter holding([&] {
            restarting.set_value();
            released.wait();
        });
        auto first = std::async(std::launch::async,
                                [&] { return install_offered_update(app_setup(), cache_); });
        // Waits until the first install stands in its restart request. Without this the second
        // call could start first and win the guard.
        restarting.get_future().wait();
        requests();

        // Runs on the test's own thread while the first is held. An install that waited for its
        // turn would hang here, as let_go is fulfilled only afterwards.
        const auto second = install_offered_update(app_setup(), cache_);
        EXPECT_TRUE(requests().empty());
        // Released before the first ASSERT. That can leave the block early, and the destructor of
        // a std::async future waits for its thread, which would then never end.
        let_go.set_value();
        ASSERT_FALSE(second.ok());
        EXPECT_EQ(second.error().message, "An update is already being installed.");
        const auto first_result = first.get();
        EXPECT_TRUE(first_result.ok()) << first_result.error().message;
        EXPECT_EQ(read_file(executable_), "new build");
    }
    // Once it has finished, the next install may run.
    EXPECT_TRUE(install_offered_update(app_setup(), cache_).ok());
    // The held install went to the other restarter, so only the last one is counted here.
    EXPECT_EQ(restarts_, 1);
}

}  // namespace
}  // namespace tovrin::app::testing
