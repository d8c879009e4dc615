/*
 * Installs updates with download_and_install into a test folder, then checks the executable, the
 * names left beside it and the error text. checked_update supplies an update that a real check
 * found installable, and each test then changes one thing: the download, the manifest entry, the
 * key or the target path. An install downloads the build, verifies it against the signature in the
 * manifest, and writes a staged file in the executable's folder that takes the executable's place.
 * Only one install may run at a time.
 */
#include "core/updater/update_install.h"

#include <future>
#include <thread>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/updater/release_check.h"
#include "core/updater/update_platform.h"
#include "tests/core/http/loopback_server.h"
#include "tests/core/updater/feed_fixture.h"

namespace tovrin::updater {
namespace {

using tovrin::testing::read_file;
using Json = nlohmann::json;

class UpdateInstall : public tovrin::testing::FeedFixture {
protected:
    // The installable update the check finds for a release 3.1.0 whose build is `build`.
    AvailableUpdate checked_update(const std::string& build, bool prehashed = false) {
        publish_releases(Json::array({release("v3.1.0", {manifest_asset()})}));
        publish_build("3.1.0", build, prehashed);
        // A cache of its own makes every call run a real check, so a second call in one test finds
        // the build published last.
        UpdateCheckCache cache;
        auto answer = check_for_update(setup(), cache);
        EXPECT_TRUE(answer.ok()) << answer.error();
        // These are EXPECTs because gtest's ASSERT macros return without a value and so do not
        // compile in a function that returns one.
        EXPECT_TRUE(answer->update && answer->update->canInstall);
        // Empties the request record, so that tests see only what the install itself requests.
        requests();
        return *answer->update;
    }

    // Looks at the folder as well as the content, since a staged file left behind would appear as
    // a second name.
    void expect_executable_untouched() {
        EXPECT_EQ(read_file(executable_), "old build");
        EXPECT_EQ(executable_folder(), std::vector<std::string>{"tovrin"});
    }
};

TEST_F(UpdateInstall, GoodSignatureReplacesTheExecutableAndLeavesNoStagedFile) {
    // The second round replaces the executable installed by the first, so an installed update can
    // itself be updated.
    for (const bool prehashed : {false, true}) {
        const std::string build = prehashed ? "prehashed new build" : "plain new build";
        const auto installed = download_and_install(checked_update(build, prehashed), setup());
        ASSERT_TRUE(installed.ok()) << installed.error();
        EXPECT_EQ(read_file(executable_), build);
        EXPECT_EQ(executable_folder(), std::vector<std::string>{"tovrin"});
        struct stat info {};
        ASSERT_EQ(::stat(executable_.c_str(), &info), 0);
        // The mask drops the file type bits. 0755 matters because a new file without execute
        // permission could not be started.
        EXPECT_EQ(info.st_mode & 0777, 0755u);
        // The signature came with the manifest during the check, so the build is all that is
        // fetched.
        EXPECT_EQ(requests(), std::vector<std::string>{"GET /download/tovrin 200"});
    }
}

TEST_F(UpdateInstall, TamperedDownloadIsRefusedAndNothingIsWritten) {
    const auto update = checked_update("new build");
    // The content changes after the check, so the update still holds a genuine signature, but for
    // other bytes.
    feed_.serve("/download/tovrin", "new build, tampered");
    const auto installed = download_and_install(update, setup());
    ASSERT_FALSE(installed.ok());
    EXPECT_EQ(installed.error(),
              "The update's signature is not valid: The signature verification failed");
    expect_executable_untouched();
}

TEST_F(UpdateInstall, SignatureByAnotherKeyIsRefused) {
    const auto update = checked_update("new build");
    const tovrin::testing::TestSigningKey stranger;
    auto s = setup();
    // The build stays signed by the fixture's key while the install expects another one. This has
    // its own error text, apart from that of a failed verification.
    s.update_key = stranger.update_key();
    const auto installed = download_and_install(update, s);
    ASSERT_FALSE(installed.ok());
    EXPECT_EQ(installed.error(),
              "The update's signature is not valid: The signature was created with a different "
              "key than the one provided");
    expect_executable_untouched();
}

TEST_F(UpdateInstall, DownloadAndEntryFailuresLeaveEverythingAsItWas) {
    const auto good = checked_update("new build");
    // Copies the good update and sets one field of this platform's entry, "url" or else the
    // signature. Working on a copy keeps the cases independent of each other.
    const auto entry_with = [&](const std::string& field, const std::string& value) {
        auto update = good;
        auto& entry = update.manifest->platforms.at(std::string(update_platform_key));
        (field == "url" ? entry.url : entry.signature) = value;
        return update;
    };
    auto without_entry = good;
    without_entry.manifest->platforms.clear();
    auto without_manifest = good;
    without_manifest.manifest.reset();
    const auto missing_address = feed_.url("/download/missing");

    struct Case {
        const char* name;
        AvailableUpdate update;
        std::string error;
    };
    // A missing manifest and a missing entry look the same to the user. Plain http is refused for
    // example.com, while the 404 case shows that the loopback feed is still reached over it. In
    // the last case 37 is the character code of "%", found at offset 0.
    const Case cases[] = {
        {"no entry for this platform", without_entry, "The update has no Linux download."},
        {"no manifest", without_manifest, "The update has no Linux download."},
        {"download answers 404", entry_with("url", missing_address),
         "Download failed: HTTP status 404 Not Found for " + missing_address},
        {"download address not valid", entry_with("url", "tovrin"),
         "Download failed: not a valid http(s) address"},
        {"download over plain http elsewhere", entry_with("url", "http://example.com/tovrin"),
         "Download failed: refused an insecure (http) address: http://example.com/tovrin"},
        {"signature not Base64", entry_with("signature", "%"),
         "Bad base64: Invalid symbol 37, offset 0."},
    };
    for (const auto& c : cases) {
        const auto installed = download_and_install(c.update, setup());
        ASSERT_FALSE(installed.ok()) << c.name;
        EXPECT_EQ(installed.error(), c.error) << c.name;
        expect_executable_untouched();
    }
}

TEST_F(UpdateInstall, StagedWriteAndReplacementFailuresNameTheirPaths) {
    const auto update = checked_update("new build");

    auto unwritable = setup();
    // The folder "gone" does not exist, so writing the staged file fails before there is anything
    // to replace.
    const auto missing_folder = dir_ / "gone" / "tovrin";
    unwritable.executable = missing_folder;
    const auto write_failed = download_and_install(update, unwritable);
    ASSERT_FALSE(write_failed.ok());
    // The staged name goes on after this prefix with a part the test does not know, so the start
    // and the end of the error are compared separately.
    const std::string prefix = "Could not write " + (dir_ / "gone").string() + "/tovrin.update-";
    EXPECT_EQ(write_failed.error().rfind(prefix, 0), 0u) << write_failed.error();
    // Named like this system's executables: no ".exe".
    EXPECT_TRUE(write_failed.error().ends_with(": No such file or directory (os error 2)"))
        << write_failed.error();
    EXPECT_EQ(write_failed.error().find(".exe"), std::string::npos) << write_failed.error();

    // A folder in the executable's place cannot be replaced by a file.
    auto folder_in_place = setup();
    // write returns the path of the file "keep", and its parent is the folder busy/tovrin. The
    // staged file can be written to "busy", so the failure comes only when it should take the
    // folder's place.
    const auto occupied = dir_.write("busy/tovrin/keep", "x").parent_path();
    folder_in_place.executable = occupied;
    const auto replace_failed = download_and_install(update, folder_in_place);
    ASSERT_FALSE(replace_failed.ok());
    EXPECT_EQ(replace_failed.error().rfind("Could not replace " + occupied.string() + ": ", 0), 0u)
        << replace_failed.error();
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "busy"))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"tovrin"});  // the staged file is gone
}

TEST_F(UpdateInstall, SecondInstallWhileOneRunsIsRefused) {
    // A download server that holds the first install's request until the test lets it go.
    tovrin::testing::LoopbackServer slow;
    // Fulfilled once the first install has reached its download. A promise can be set only once,
    // so the test also relies on the second install being refused before it sends a request here.
    std::promise<void> entered;
    std::promise<void> release_download;
    auto released = release_download.get_future().share();
    slow.server().Get("/tovrin", [&](const httplib::Request&, httplib::Response& res) {
        entered.set_value();
        released.wait();
        res.set_content("new build", "application/octet-stream");
    });
    slow.start();

    auto update = checked_update("new build");
    // Only the address changes. The signature still fits, because the slow server sends the same
    // bytes that were signed.
    update.manifest->platforms.at(std::string(update_platform_key)).url = slow.url("/tovrin");
    // The async policy is required: a deferred task would not start before get(), and the wait
    // below would never end.
    auto first =
        std::async(std::launch::async, [&] { return download_and_install(update, setup()); });
    entered.get_future().wait();

    const auto second = download_and_install(update, setup());
    // The download is let go before the first ASSERT. If the test returned earlier, the destructor
    // of the future from std::async would wait for an install whose download never finishes.
    release_download.set_value();
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.error(), "An update is already being installed.");
    const auto first_result = first.get();
    EXPECT_TRUE(first_result.ok()) << first_result.error();
    EXPECT_EQ(read_file(executable_), "new build");
}

// The system is passed as an argument, so all three texts can be checked on whichever platform
// runs the test.
TEST(UpdatePlatform, TheMissingDownloadNamesTheSystem) {
    EXPECT_EQ(no_download_text(Os::Windows), "The update has no Windows download.");
    EXPECT_EQ(no_download_text(Os::Linux), "The update has no Linux download.");
    EXPECT_EQ(no_download_text(Os::Macos), "The update has no macOS download.");
}

}  // namespace
}  // namespace tovrin::updater
