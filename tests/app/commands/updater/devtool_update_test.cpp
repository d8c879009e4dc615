// The update commands through `tovrin-devtool call` as a real process, in a home of its own,
// pointed at the devtool's fake release feed, the test key and a copy of an executable by the
// updater's environment variables: the offer the page gets, the quiet null of offline mode and of
// an unreachable feed, and the install that replaces the copy or refuses a tampered download.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "core/settings/settings_file.h"
#include "support/run_program.h"
#include "tests/core/updater/feed_fixture.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using testing::read_file;

// Starts the devtool as a child process for each command and judges it by what it leaves outside
// itself: exit code, last output line, the requests the feed saw, the log files and the
// executable's folder. A test publishes a release through the base fixture, runs a command with
// call(), then reads those traces. The processes of one test share home_, so settings saved before
// a call apply to it and log lines pile up over several calls. Reading requests() also empties the
// record, so each reading covers what came since the last one.
struct Finished {
    int exit_code = -1;
    std::string answer;  // the last line of standard output
};

class DevtoolUpdate : public testing::FeedFixture {
protected:
    // Runs `tovrin-devtool call NAME {}` with only this home and the updater's variables.
    Finished call(const std::string& name) const {
        const auto run = tovrin::testing::run_program(
            {TOVRIN_DEVTOOL, "call", name, "{}"},
            std::vector<std::string>{"HOME=" + home_.path().string(),
                                     "TOVRIN_RELEASE_API=" + release_api_,
                                     "TOVRIN_UPDATE_KEY=" + key_.update_key(),
                                     "TOVRIN_UPDATE_EXECUTABLE=" + executable_.string(),
                                     "PATH=/usr/bin:/bin"},
            home_.path());
        // The exit code starts at -1 and the answer empty, so a process that prints nothing leaves
        // an empty answer, not "null".
        Finished finished;
        finished.exit_code = run.exit_code;
        std::istringstream out(run.out);
        // Each line overwrites the one before, so output ahead of the reply is dropped and the
        // reply has to be printed last.
        for (std::string line; std::getline(out, line);) finished.answer = line;
        return finished;
    }

    // The environment built in call() holds HOME but no XDG_DATA_HOME, so the manager's data
    // folder is the default one below the home. Settings and Logs both lie here.
    fs::path manager_dir() const { return home_ / ".local/share/tovrin"; }

    // Starts from the default settings and replaces the whole file, so it would undo settings
    // saved earlier. It has to run before call(), since the process reads them from disk.
    void set_offline_mode() const {
        Settings settings = default_settings();
        settings.offline_mode = true;
        ASSERT_TRUE(save_settings(manager_dir(), settings).ok());
    }

    // How many lines of the log files contain `text`.
    std::size_t logged(const std::string& text) const {
        // With the error_code overload a missing Logs folder gives an end iterator, so the count
        // is 0 and nothing is thrown.
        std::size_t n = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(manager_dir() / "Logs", error)) {
            std::istringstream in(read_file(entry.path()));
            // The comparison adds 0 or 1, so a line that holds the text twice still counts once.
            for (std::string line; std::getline(in, line);)
                n += line.find(text) != std::string::npos;
        }
        return n;
    }

    // The release entry names the manifest and publish_build supplies the build for the same
    // version; the two version numbers must agree for the offer to be installable.
    void publish_installable(const std::string& build) {
        publish_releases(nlohmann::json::array({release("v3.1.0", {manifest_asset()})}));
        publish_build("3.1.0", build);
    }

    testing::TempDir home_;
    // Starts at the fake feed, which the base class has already built. call() reads it anew for
    // each process, so a test can assign another address between calls.
    std::string release_api_ = feed_.base();
};

TEST_F(DevtoolUpdate, ManagerUpdateAnswersTheOfferAndNothingOffline) {
    publish_installable("new build");
    const Finished offer = call("manager_update");
    ASSERT_EQ(offer.exit_code, 0) << offer.answer;
    // Compared as text, so the key order and the escaped line break count too. The version drops
    // the tag's "v" while the page address keeps it.
    EXPECT_EQ(offer.answer, R"({"version":"3.1.0","pageUrl":"https://example.com/releases/v3.1.0",)"
                            R"("notes":"  Release notes\n","canInstall":true})");
    // A check reads the list and the manifest but does not fetch the build.
    EXPECT_EQ(requests(),
              (std::vector<std::string>{list_request() + " 200", "GET /download/latest.json 200"}));
    EXPECT_EQ(logged(" INFO tovrin_app::updater: Update check: Tovrin 3.1.0 is available "
                     "(running 3.0.2, installable in the app: true)"),
              1u);

    // The release stays published, so the null that follows comes from the setting and not from an
    // empty feed.
    set_offline_mode();
    const Finished offline = call("manager_update");
    EXPECT_EQ(offline.exit_code, 0);
    EXPECT_EQ(offline.answer, "null");
    EXPECT_TRUE(requests().empty());
}

TEST_F(DevtoolUpdate, ManagerUpdateIsNullWhenTheFeedCannotBeReached) {
    // The order matters because both runs write to the same logs. The first text is a prefix of
    // the second: after run one it is found once, and after run two the longer text is found once.
    // Turned round, the short text would be found twice.
    const std::pair<std::string, std::string> feeds[] = {
        {"http://127.0.0.1:1", "Update check failed: Could not check for updates: "},
        {"http://api.github.com",
         "Update check failed: Could not check for updates: refused an insecure (http) address"},
    };
    for (const auto& [address, line] : feeds) {
        release_api_ = address;
        const Finished run = call("manager_update");
        EXPECT_EQ(run.exit_code, 0) << address;
        EXPECT_EQ(run.answer, "null") << address;
        EXPECT_EQ(logged(" INFO tovrin_app::updater: " + line), 1u) << address;
    }
    // Looks over the logs of both runs, as they share one home.
    EXPECT_EQ(logged("Error shown in the window"), 0u) << "the page gets no error";
}

TEST_F(DevtoolUpdate, InstallReplacesTheNamedExecutableEvenInOfflineMode) {
    set_offline_mode();
    publish_installable("new build");
    const Finished run = call("install_manager_update");
    ASSERT_EQ(run.exit_code, 0) << run.answer;
    EXPECT_EQ(run.answer, "null");
    EXPECT_EQ(read_file(executable_), "new build");
    EXPECT_EQ(executable_folder(), std::vector<std::string>{"tovrin"});
    // This process has made no offer before, so the install does the check itself and then
    // downloads: three requests, against two for a check alone.
    EXPECT_EQ(requests(),
              (std::vector<std::string>{list_request() + " 200", "GET /download/latest.json 200",
                                        "GET /download/tovrin 200"}));
    EXPECT_EQ(logged(" INFO tovrin_app::updater: Installing Tovrin 3.1.0"), 1u);
    EXPECT_EQ(logged(" INFO tovrin_app::updater: Update installed; restarting"), 1u);
}

TEST_F(DevtoolUpdate, InstallRefusesATamperedDownloadAndLeavesTheExecutable) {
    publish_installable("new build");
    // Replaced after publishing, so the manifest keeps the signature made for "new build" while
    // the feed hands out other bytes.
    feed_.serve("/download/tovrin", "new build, tampered");
    const Finished run = call("install_manager_update");
    EXPECT_EQ(run.exit_code, 1);
    const std::string message =
        "The update's signature is not valid: The signature verification failed";
    EXPECT_EQ(run.answer, Json({{"message", message}}).dump());
    EXPECT_EQ(read_file(executable_), "old build");
    // The folder holds nothing but the executable, so the refused download leaves no staged file
    // behind.
    EXPECT_EQ(executable_folder(), std::vector<std::string>{"tovrin"});
    // The failure is logged twice on its way out, once by the updater and once where the error is
    // turned into the reply.
    EXPECT_EQ(logged("ERROR tovrin_app::updater: Installing the update failed: " + message), 1u);
    EXPECT_EQ(logged(" WARN tovrin_app::error: Error shown in the window: " + message), 1u);
}

}  // namespace
}  // namespace tovrin
