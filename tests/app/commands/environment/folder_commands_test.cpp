// The environment and folder commands through the manager's dispatcher: what they check, what
// they save, and when they detect again instead of patching the cached environment.
#include "app/commands/environment/folder_commands.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/state_fixture.h"

namespace tovrin::app::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets its own home and manager state. The tests call commands by name and compare three
// things: the answer, the settings file on disk, and what the state still holds in memory.
class FolderCommandsTest : public ::testing::Test {
protected:
    // A game folder with the Linux executable in it.
    fs::path make_game(const std::string& name) const {
        const fs::path folder = home_ / name;
        fs::create_directories(folder);
        // An empty file is enough, as the game folder is accepted by the presence of this name.
        // The temporary stream closes at the end of the statement, so the file is there when the
        // path is returned.
        std::ofstream(folder / "Vintagestory") << "";
        return folder;
    }

    // An EXPECT is used because the ASSERT macros cannot stand in a function that returns a value.
    // After a failed call the test therefore carries on with the error value.
    Json ok_value(const Reply& reply) const {
        EXPECT_TRUE(reply.ok) << reply.value.dump();
        return reply.value;
    }

    // The home must be declared before the state: members are initialized in this order, and the
    // state is made from the home.
    TempHome home_;
    std::shared_ptr<AppState> state_ = home_.state();
};

TEST_F(FolderCommandsTest, GetEnvironmentDetectsOnceThenAnswersTheCache) {
    const Json first = ok_value(call(state_, "get_environment"));
    EXPECT_EQ(first["os"], "linux");
    EXPECT_EQ(first["managerDir"]["path"], home_.manager_dir().string());
    Settings changed = default_settings();
    changed.theme = "light";
    // This writes the file without going through the state. The next get_environment must still
    // give the old answer, and only refresh_environment picks up the light theme.
    home_.save(changed);
    EXPECT_EQ(ok_value(call(state_, "get_environment")), first);
    EXPECT_EQ(ok_value(call(state_, "refresh_environment"))["settings"]["theme"], "light");
}

TEST_F(FolderCommandsTest, AGameFolderWithoutTheGameIsRefusedBeforeAnythingIsSaved) {
    fs::create_directories(home_ / "empty");
    const Reply reply = call(state_, "set_game_directory", {{"path", (home_ / "empty").string()}});
    EXPECT_EQ(error_message_of(reply), "That folder doesn't contain Vintage Story (Vintagestory).");
    EXPECT_FALSE(fs::exists(home_.settings_file()));
    // The Windows wording is asked for directly, since the call above gives the Linux file name.
    EXPECT_EQ(no_game_in_folder_text(Os::Windows),
              "That folder doesn't contain Vintage Story (Vintagestory.exe).");
}

TEST_F(FolderCommandsTest, TheSameGameFolderWrittenDifferentlyIsSavedWithoutADetection) {
    const fs::path game = make_game("game");
    const Json chosen = ok_value(call(state_, "set_game_directory", {{"path", game.string()}}));
    EXPECT_EQ(chosen["gameDir"]["source"], "userSetting");
    EXPECT_EQ(chosen["gameDir"]["path"], game.string());

    // Two extra slashes name the same folder, so the setting keeps the new spelling while gameDir
    // keeps the path detected before. A new detection would be free to report the path with its
    // slashes.
    const std::string respelled = game.string() + "//";
    const Json patched = ok_value(call(state_, "set_game_directory", {{"path", respelled}}));
    EXPECT_EQ(patched["settings"]["gameDirectory"], respelled);
    EXPECT_EQ(patched["gameDir"], chosen["gameDir"]) << "the earlier detection stays";
    EXPECT_EQ(home_.saved_settings().game_directory, respelled);

    const Json cleared = ok_value(call(state_, "set_game_directory", {{"path", nullptr}}));
    EXPECT_TRUE(cleared["settings"]["gameDirectory"].is_null());
    EXPECT_TRUE(cleared["gameDir"].is_null()) << "detected again, and no game elsewhere";
    // A cleared folder is written as an explicit null; the key is not left out of the file.
    EXPECT_TRUE(home_.settings_text().find("\"gameDirectory\": null") != std::string::npos);
}

TEST_F(FolderCommandsTest, ADataFolderMustExistAndOnlyTheLiveValueChanges) {
    EXPECT_EQ(error_message_of(
                  call(state_, "set_data_directory", {{"path", (home_ / "missing").string()}})),
              "That folder doesn't exist.");
    EXPECT_FALSE(fs::exists(home_.settings_file()));

    Settings settings = default_settings();
    // The profile carries its own data folder, "/before". Choosing a folder must change the live
    // setting and leave this stored copy as it was.
    settings.profiles = {Profile{"Default", std::nullopt, "/before", std::nullopt, std::nullopt}};
    home_.save(settings);
    fs::create_directories(home_ / "data");
    const Json chosen =
        ok_value(call(state_, "set_data_directory", {{"path", (home_ / "data").string()}}));
    EXPECT_EQ(chosen["dataDir"]["source"], "userSetting");
    EXPECT_EQ(chosen["dataDir"]["exists"], true);
    EXPECT_EQ(home_.saved_settings().profiles[0].data_directory, "/before");
}

// The mods listed from the old folders must not be switched or deleted through the new ones.
TEST_F(FolderCommandsTest, AChangedFolderEmptiesTheModsCache) {
    fs::create_directories(home_ / "data");
    const fs::path game = make_game("game");
    // Each choice is followed by its clearing, so all four calls really change a folder.
    const std::vector<std::pair<std::string, Json>> changes = {
        {"set_data_directory", {{"path", (home_ / "data").string()}}},
        {"set_data_directory", {{"path", nullptr}}},
        {"set_game_directory", {{"path", game.string()}}},
        {"set_game_directory", {{"path", nullptr}}},
    };
    for (const auto& [name, args] : changes) {
        SCOPED_TRACE(name + " " + args.dump());
        ModsCache cache;
        // The cache is filled again for each call, because the one before has just emptied it.
        cache.mods.resize(2);
        state_->mods_cache.replace(std::move(cache));
        ok_value(call(state_, name, args));
        EXPECT_TRUE(mods_snapshot(*state_).empty());
    }
}

TEST_F(FolderCommandsTest, CloseAfterLaunchNeverDetectsAgain) {
    fs::create_directories(home_ / "data");
    (void)call(state_, "set_data_directory", {{"path", (home_ / "data").string()}});
    // The folder is removed after its existence was cached. A new detection would answer false, so
    // the true below proves that the cached environment was patched.
    fs::remove_all(home_ / "data");
    const Json patched = ok_value(call(state_, "set_close_after_launch", {{"enabled", true}}));
    EXPECT_EQ(patched["settings"]["closeAfterLaunch"], true);
    EXPECT_EQ(patched["dataDir"]["exists"], true) << "the cached folders stay";
    EXPECT_TRUE(home_.saved_settings().close_after_launch);
}

TEST_F(FolderCommandsTest, TheShortcutIsTrimmedAndMustBeAFile) {
    std::ofstream(home_ / "vs.sh") << "#!/bin/sh\n";
    fs::create_directories(home_ / "folder");

    const Json set = ok_value(
        call(state_, "set_custom_shortcut", {{"path", "  " + (home_ / "vs.sh").string() + "\t"}}));
    EXPECT_EQ(set["settings"]["customShortcutPath"], (home_ / "vs.sh").string());
    EXPECT_EQ(error_message_of(
                  call(state_, "set_custom_shortcut", {{"path", (home_ / "folder").string()}})),
              "That file doesn't exist.");
    EXPECT_EQ(error_message_of(
                  call(state_, "set_custom_shortcut", {{"path", (home_ / "nothing.sh").string()}})),
              "That file doesn't exist.");
    // The two refused paths must not have replaced or cleared the shortcut saved first.
    EXPECT_EQ(home_.saved_settings().custom_shortcut_path, (home_ / "vs.sh").string());

    // Trimming leaves nothing of the three spaces, and an empty path clears the shortcut just as
    // null would.
    const Json cleared = ok_value(call(state_, "set_custom_shortcut", {{"path", "   "}}));
    EXPECT_TRUE(cleared["settings"]["customShortcutPath"].is_null());
    EXPECT_EQ(home_.saved_settings().custom_shortcut_path, std::nullopt);
}

TEST_F(FolderCommandsTest, WhenTheFileCannotBeWrittenEverySettingCommandFailsAndNothingChanges) {
    home_.save(default_settings());
    (void)call(state_, "get_environment");
    // A directory now stands where the temporary settings file has to be written, so saving fails.
    // The entry inside keeps a plain remove from clearing it away.
    fs::create_directories(home_.manager_dir() / "tovrin3-settings.json.tmp" / "x");
    const std::string before = home_.settings_text();
    const fs::path game = make_game("game");
    fs::create_directories(home_ / "data");
    std::ofstream(home_ / "vs.sh") << "";

    // Every argument is valid: the game file, the data folder and the shortcut all exist. The
    // calls therefore pass their own checks and fail only when saving.
    const std::pair<const char*, Json> calls[] = {
        {"set_game_directory", {{"path", game.string()}}},
        {"set_data_directory", {{"path", (home_ / "data").string()}}},
        {"set_close_after_launch", {{"enabled", true}}},
        {"set_custom_shortcut", {{"path", (home_ / "vs.sh").string()}}},
    };
    // The text stops after the colon because only this beginning is compared; the reason that
    // follows is left open.
    const std::string save_error =
        "I/O error at " + (home_.manager_dir() / "tovrin3-settings.json.tmp").string() + ": ";
    for (const auto& [name, args] : calls) {
        EXPECT_TRUE(error_message_of(call(state_, name, args)).starts_with(save_error)) << name;
    }
    EXPECT_EQ(home_.settings_text(), before);
    const Json now = ok_value(call(state_, "get_environment"));
    // The cached settings must equal those read again from the file, so a failed save has not left
    // the memory ahead of the disk.
    EXPECT_EQ(now["settings"], ok_value(call(state_, "refresh_environment"))["settings"]);
    EXPECT_TRUE(now["settings"]["gameDirectory"].is_null());
    EXPECT_EQ(now["settings"]["closeAfterLaunch"], false);
}

}  // namespace
}  // namespace tovrin::app::testing
