// The shell commands through the manager's own dispatcher, as the page calls them, with an
// opener that records what the desktop was asked to open.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/commands/mods/mods_fixture.h"
#include "app/commands/mods/mods_cache_refresh.h"
#include "app/restart.h"
#include "shell_commands_fixture.h"

namespace tovrin::app::testing {
namespace {

namespace fs = std::filesystem;

// Drives the shell commands by name through the dispatcher and checks both the reply to the page
// and what reached the opener. The fixture holds a temporary home, the state built from it and an
// opener that records requests in order instead of opening them. Tests call a command, then
// compare the recorded list, which also proves that refused calls never got as far as the opener.
// Some replace the state or make the opener fail before calling. The derived fixture further down
// adds installed mods.
class ShellCommands : public ::testing::Test {
protected:
    Reply call(std::string name, Json args = Json::object()) {
        return call_with_opener(state_, opener_, std::move(name), std::move(args));
    }
    std::vector<OpenRequest> opened() const { return opener_->requests(); }

    ModsHome home_;
    std::shared_ptr<AppState> state_ = home_.state();
    std::shared_ptr<RecordingOpener> opener_ = std::make_shared<RecordingOpener>();
};

TEST_F(ShellCommands, AppInfoAnswersTheNameAndVersion) {
    // The command takes no arguments, and one it doesn't know is ignored rather than refused.
    const Reply reply = call("app_info", Json{{"ignored", 1}});
    ASSERT_TRUE(reply.ok);
    EXPECT_EQ(reply.value.dump(), R"({"name":"Tovrin","version":"3.0.2"})");
}

// --- open_known_folder ---

TEST_F(ShellCommands, AKnownFolderOpensWhenItExists) {
    const Reply reply = call("open_known_folder", Json{{"folder", "mods"}});
    ASSERT_TRUE(reply.ok) << reply.value;
    EXPECT_TRUE(reply.value.is_null());
    EXPECT_EQ(opened(), (std::vector<OpenRequest>{{"path", home_.mods_dir().string()}}));
}

TEST_F(ShellCommands, AFolderOfTheDataFolderThatIsMissingIsNotOpened) {
    const Reply reply = call("open_known_folder", Json{{"folder", "saves"}});
    EXPECT_EQ(error_message_of(reply),
              "The folder doesn't exist: " + (home_.data_dir() / "Saves").string());
    EXPECT_TRUE(opened().empty());
    EXPECT_FALSE(fs::exists(home_.data_dir() / "Saves"));  // never created
}

TEST_F(ShellCommands, WithoutADataFolderItsFoldersAreNotFoundYet) {
    // No home and no configuration folder: nowhere to look for the data folder.
    tovrin::testing::TempDir local;
    // With just the local data folder set, the manager folder can still be placed, at "tovrin"
    // below it, but the search for the data folder has no starting point.
    PlatformFolders folders;
    folders.local_app_data = local.path();
    folders.os = Os::Linux;
    // The helper reads the state at each call, so replacing it here is enough for the calls below.
    state_ = std::make_shared<AppState>(folders, cloud::CloudProjectConfig{},
                                        cloud::CloudProjectConfig{}, no_game);

    for (const char* folder : {"mods", "data", "game"}) {
        EXPECT_EQ(error_message_of(call("open_known_folder", Json{{"folder", folder}})),
                  "That folder hasn't been found yet.")
            << folder;
    }
    // The manager's own folders don't depend on the data folder, so this one is created and opened
    // in the same environment.
    EXPECT_TRUE(call("open_known_folder", Json{{"folder", "worldBackups"}}).ok);
    EXPECT_EQ(opened(),
              (std::vector<OpenRequest>{{"path", (local / "tovrin" / "World Backups").string()}}));
}

TEST_F(ShellCommands, TheManagersOwnFoldersAreCreatedBeforeTheyOpen) {
    const fs::path manager = home_.manager_dir();
    // The folder must be absent at the start, or the checks below couldn't tell creating from
    // finding.
    ASSERT_FALSE(fs::exists(manager));
    for (const char* folder : {"worldBackups", "modlists", "appLogs", "dataBackups"}) {
        EXPECT_TRUE(call("open_known_folder", Json{{"folder", folder}}).ok) << folder;
    }
    const std::vector<OpenRequest> expected = {
        {"path", (manager / "World Backups").string()},
        {"path", (manager / "Modlists").string()},
        {"path", (manager / "Logs").string()},
        {"path", (manager / "Data Folder Backups").string()},
    };
    EXPECT_EQ(opened(), expected);
    // The opener merely records, so the folders found on disk must have been made by the command.
    for (const auto& request : expected) EXPECT_TRUE(fs::is_directory(request.target));

    // The manager folder itself is only opened, never created.
    fs::remove_all(manager);
    EXPECT_EQ(error_message_of(call("open_known_folder", Json{{"folder", "manager"}})),
              "The folder doesn't exist: " + manager.string());
}

TEST_F(ShellCommands, TheAppLogFileIsTheNewestLogOrElseTheLogFolder) {
    const fs::path logs = home_.manager_dir() / "Logs";
    EXPECT_EQ(error_message_of(call("open_known_folder", Json{{"folder", "appLogFile"}})),
              "The folder doesn't exist: " + logs.string());  // not created for the file

    const auto now = fs::file_time_type::clock::now();
    // Puts a file in the log folder that doesn't count as a manager log. The folder now exists but
    // offers no log file, so the folder itself is opened.
    write_text(logs / "tovrin-notes.txt", "notes");
    ASSERT_TRUE(call("open_known_folder", Json{{"folder", "appLogFile"}}).ok);

    write_text(logs / "tovrin.2024-05-02.log", "newer date");
    // The file with the later date in its name gets the earlier write time, two hours ago against
    // one. Choosing by name would open the wrong file.
    fs::last_write_time(logs / "tovrin.2024-05-02.log", now - std::chrono::hours(2));
    write_text(logs / "tovrin.2024-05-01.log", "written last");
    fs::last_write_time(logs / "tovrin.2024-05-01.log", now - std::chrono::hours(1));
    ASSERT_TRUE(call("open_known_folder", Json{{"folder", "appLogFile"}}).ok);

    // Two requests for three calls: the first call failed on the missing folder before it reached
    // the opener.
    EXPECT_EQ(opened(), (std::vector<OpenRequest>{
                            {"path", logs.string()},
                            {"path", (logs / "tovrin.2024-05-01.log").string()},
                        }));
}

TEST_F(ShellCommands, TheOpenersFailureNamesThePathAndTheReason) {
    opener_->fail_with("no application is registered for folders");
    EXPECT_EQ(error_message_of(call("open_known_folder", Json{{"folder", "mods"}})),
              "Could not open " + home_.mods_dir().string() +
                  ": no application is registered for folders");
}

TEST_F(ShellCommands, AnUnknownFolderNameIsAnArgumentError) {
    // Names must match exactly: one differs in its capital letter, one has an extra "s", and one
    // isn't a string at all.
    for (const Json& folder : {Json("Manager"), Json("appLogsFile"), Json(1)}) {
        const Reply reply = call("open_known_folder", Json{{"folder", folder}});
        ASSERT_FALSE(reply.ok);
        ASSERT_TRUE(reply.value.is_string()) << reply.value;  // the dispatcher's, not an AppError
        EXPECT_TRUE(reply.value.get<std::string>().starts_with(
            "invalid args `folder` for command `open_known_folder`: "))
            << reply.value;
    }
    EXPECT_TRUE(opened().empty());
}

// --- reveal_mod and open_mod_website ---

class InstalledModCommands : public ShellCommands {
protected:
    // A zip mod whose manifest names `website` (none when empty), in the cache afterwards.
    std::string add_mod(const std::string& id, const std::string& website = "") {
        // The manifest is the one file in the zip, and the website key is left out altogether when
        // empty, which gives the case of a mod that names none.
        Json manifest = {{"type", "code"}, {"modid", id}, {"name", id}, {"version", "1.0.0"}};
        if (!website.empty()) manifest["website"] = website;
        const fs::path zip = mods::testing::write_zip(home_.mods_dir() / (id + ".zip"),
                                                      {{"modinfo.json", manifest.dump()}});
        // The commands look mods up in the cache, so without this refresh the new zip would be
        // reported as no longer installed.
        EXPECT_TRUE(refresh_mods_cache(*state_).ok());
        // The full path of the zip is the key by which the commands know the mod.
        return zip.string();
    }
};

TEST_F(InstalledModCommands, RevealShowsTheModsFileInItsFolder) {
    const std::string key = add_mod("alpha");
    ASSERT_TRUE(call("reveal_mod", Json{{"key", key}}).ok);
    EXPECT_EQ(opened(), (std::vector<OpenRequest>{{"reveal", key}}));

    opener_->fail_with("the file manager did not answer");
    // A failed reveal says "Could not show" and names the file, unlike the "Could not open" used
    // for folders.
    EXPECT_EQ(error_message_of(call("reveal_mod", Json{{"key", key}})),
              "Could not show " + key + ": the file manager did not answer");
}

TEST_F(InstalledModCommands, OnlyModsOfTheCacheAreRevealedOrOpened) {
    const std::string key = add_mod("alpha", "example.org");
    for (const char* command : {"reveal_mod", "open_mod_website"}) {
        // Near misses of a real key: the path with one letter more, the mod's id instead of its
        // path, and an empty key. The mod does have a website, so the refusal comes from the
        // lookup and not from a missing link.
        for (const std::string& other : {key + "x", std::string("alpha"), std::string()}) {
            EXPECT_EQ(error_message_of(call(command, Json{{"key", other}})),
                      "That mod is no longer installed. The list will refresh.")
                << command << " " << other;
        }
    }
    EXPECT_TRUE(opened().empty());
}

TEST_F(InstalledModCommands, TheWebsiteOpensAsAWebLinkOrIsRefused) {
    const std::string bare = add_mod("bare", "  mods.example.org/bare  ");
    const std::string one_letter = add_mod("letter", "a");
    const std::string ftp = add_mod("ftp", "ftp://files.example.org");
    const std::string none = add_mod("none");

    EXPECT_TRUE(call("open_mod_website", Json{{"key", bare}}).ok);
    EXPECT_TRUE(call("open_mod_website", Json{{"key", one_letter}}).ok);
    // A link of another scheme and no link at all get the same answer, so the page can't tell them
    // apart by the message.
    for (const std::string& key : {ftp, none}) {
        EXPECT_EQ(error_message_of(call("open_mod_website", Json{{"key", key}})),
                  "This mod has no website link.");
    }
    EXPECT_EQ(opened(), (std::vector<OpenRequest>{{"url", "https://mods.example.org/bare"},
                                                  {"url", "https://a"}}));

    // Set after the list was compared, because a failing call is recorded as well and would add a
    // third entry.
    opener_->fail_with("Operation not supported");
    EXPECT_EQ(error_message_of(call("open_mod_website", Json{{"key", bare}})),
              "Operation not supported");  // the opener's reason alone
}

// --- open_url ---

TEST_F(ShellCommands, AWebLinkOpensTrimmedAndAnythingElseIsRefused) {
    EXPECT_TRUE(call("open_url", Json{{"url", "  https://example.org/page \n"}}).ok);
    // Refused in turn for a scheme in capitals, a scheme that isn't a web link, and a line break
    // inside the text. The break at the end of the accepted link above is harmless because it is
    // trimmed away first.
    for (const char* url : {"HTTPS://EXAMPLE.ORG", "file:///etc/passwd", "https://a\nb"}) {
        EXPECT_EQ(error_message_of(call("open_url", Json{{"url", url}})),
                  "Only web links can be opened.")
            << url;
    }
    EXPECT_EQ(opened(), (std::vector<OpenRequest>{{"url", "https://example.org/page"}}));

    opener_->fail_with("No application is registered as handling this file");
    // Plain http passes the check, so this message is the opener's own, handed on without a
    // prefix.
    EXPECT_EQ(error_message_of(call("open_url", Json{{"url", "http://example.org"}})),
              "No application is registered as handling this file");
}

// --- the flags and the restart ---

TEST_F(ShellCommands, TheCancelCommandsSetTheirFlagsAndAnswerNull) {
    const Reply updates = call("cancel_updates");
    ASSERT_TRUE(updates.ok);
    EXPECT_TRUE(updates.value.is_null());
    EXPECT_TRUE(state_->update_cancel.load());
    // The two flags are separate: cancelling updates must not stop a launch that is under way.
    EXPECT_FALSE(state_->launch_cancel->load());

    const Reply launch = call("cancel_launch");
    ASSERT_TRUE(launch.ok);
    EXPECT_TRUE(launch.value.is_null());
    EXPECT_TRUE(state_->launch_cancel->load());
}

TEST_F(ShellCommands, RestartAsksTheShellOnce) {
    // Declared outside the inner block because the restarter's callback refers to it, and so that
    // it can be read once the restarter is gone.
    std::atomic<int> restarts{0};
    {
        const ScopedRestarter restarter([&] { ++restarts; });
        EXPECT_TRUE(call("restart_app").ok);
    }
    EXPECT_EQ(restarts.load(), 1);
    // Without a restarter (the devtool) nothing happens.
    EXPECT_TRUE(call("restart_app").ok);
    // The command still succeeds, but the count stays at one, which shows that leaving the block
    // removed the callback.
    EXPECT_EQ(restarts.load(), 1);
}

}  // namespace
}  // namespace tovrin::app::testing
