// The game's command as data on every system, and the real start on this one with a fake game.
#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/launch/game_command.h"
#include "support/fake_game_script.h"
#include "support/temp_dir.h"

namespace tovrin::launch {
namespace {

namespace fs = std::filesystem;
using tovrin::testing::TempDir;

// APPIMAGE is present with an empty value and is still among the four entries dropped on Linux, so
// an empty value does not keep a variable.
const std::vector<std::string> kAppImageEnvironment = {
    "APPIMAGE=", "APPDIR=/a", "LD_LIBRARY_PATH=/lib", "XDG_DATA_DIRS=/share", "HOME=/home/p",
    "PATH=/usr/bin"};
// The lists are compared element by element, so the entries that stay must also keep their order.
const std::vector<std::string> kCleaned = {"HOME=/home/p", "PATH=/usr/bin"};

// The commands are only built here and never started, which lets the Windows and macOS forms be
// checked on any system.
TEST(GameCommand, TheFormsOfEachSystem) {
    const std::vector<std::string> world = {"--openWorld", "My World"};
    struct Case {
        const char* what;
        GameCommand built;
        GameCommand expected;
    };
    // The two macOS cases mark the bundle rule. The ending ".APP" is accepted in capitals, and the
    // path is cut after it: /Applications/Game.APP/Contents/MacOS/game gives
    // /Applications/Game.APP for open. "contents" in small letters is no bundle folder, so that
    // program is started directly, with its own folder as the working folder. Windows and the
    // bundle pass the environment on whole, while Linux and flatpak get the cleaned one.
    const std::vector<Case> cases = {
        {"windows keeps the environment",
         game_process_command(Os::Windows, "C:/Games/VS/Vintagestory.exe", "D:/data", world,
                              kAppImageEnvironment),
         {"C:/Games/VS/Vintagestory.exe",
          {"--dataPath", "D:/data", "--openWorld", "My World"},
          fs::path("C:/Games/VS"),
          kAppImageEnvironment,
          0x208}},
        {"linux drops the AppImage variables",
         game_process_command(Os::Linux, "/opt/vs/Vintagestory", "/d", {}, kAppImageEnvironment),
         {"/opt/vs/Vintagestory", {"--dataPath", "/d"}, fs::path("/opt/vs"), kCleaned, 0x208}},
        {"a macOS bundle goes through open",
         game_process_command(Os::Macos, "/Applications/Game.APP/Contents/MacOS/game", "/d", world,
                              kAppImageEnvironment),
         {"/usr/bin/open",
          {"-a", "/Applications/Game.APP", "--args", "--dataPath", "/d", "--openWorld", "My World"},
          std::nullopt,
          kAppImageEnvironment,
          std::nullopt}},
        {"folder names of a bundle must match exactly",
         game_process_command(Os::Macos, "/A/Game.app/contents/MacOS/game", "/d", {}, {}),
         {"/A/Game.app/contents/MacOS/game", {"--dataPath", "/d"}, fs::path("/A/Game.app/contents/MacOS"),
          {}, 0x208}},
        {"flatpak",
         flatpak_command("/d", world, kAppImageEnvironment),
         {"flatpak",
          {"run", "at.vintagestory.VintageStory", "--dataPath", "/d", "--openWorld", "My World"},
          std::nullopt,
          kCleaned,
          0x208}},
        {"desktop entry", desktop_file_command("/s/vs.desktop", {"HOME=/h"}),
         {"gio", {"launch", "/s/vs.desktop"}, std::nullopt, {"HOME=/h"}, 0x208}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.built, c.expected) << c.what;
    // Cleaning a list with nothing to drop leaves it as it is, so a second pass does no harm.
    EXPECT_EQ(without_appimage_variables(kCleaned), kCleaned);
}

TEST(GameCommand, WorldArgumentsAndLogQuoting) {
    // Element 1 is the world's name, after the option. The ending .vcdbs is cut off whatever its
    // case, but another ending such as .bak stays part of the name.
    EXPECT_EQ(open_world_args("/d/Saves/My World.VCDBS")[1], "My World");
    EXPECT_EQ(open_world_args("/d/Saves/My World.bak")[1], "My World.bak");
    // Empty text needs quotes to be visible at all. White space also brings quotes, including the
    // no-break space (bytes C2 A0). Quotes inside get a backslash, while the tab stays a raw tab.
    const std::vector<std::pair<std::string, std::string>> quoted = {
        {"plain", "plain"},
        {"", "\"\""},
        {"two words", "\"two words\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"tab\there", "\"tab\there\""},
        {"nbsp\xC2\xA0x", "\"nbsp\xC2\xA0x\""},
    };
    for (const auto& [text, shown] : quoted) EXPECT_EQ(quote_argument(text), shown) << text;
    // Each part is quoted by itself: only the program path has a space, so the two arguments stay
    // bare.
    EXPECT_EQ(command_line_text({"/g/Vintage Story", {"--dataPath", "/d"}, {}, {}, {}}),
              "\"/g/Vintage Story\" --dataPath /d");
}

// The fake game writes down what it was started with, and the checks read that record instead of
// trusting what the launcher returns.
TEST(GameLaunch, TheGameRunsOnItsOwnWithNullStreamsAndTheExactCommand) {
    TempDir temp;
    // The space in the folder name would split the path if the start went through unquoted shell
    // text.
    const fs::path game = tovrin::testing::write_fake_game(temp / "game folder", "Vintagestory");
    temp.write("game folder/stay", "");
    ::setenv("APPIMAGE", "", 1);
    ::setenv("LD_PRELOAD", "", 1);
    // Both variables exist with empty values just around this call, so other tests don't see them.
    // Neither "new" nor "new/data" exists yet, so the launcher has to make nested folders.
    auto started = launch_game_process(Os::Linux, game, temp / "new" / "data",
                                       {"--openWorld", "My World"});
    ::unsetenv("APPIMAGE");
    ::unsetenv("LD_PRELOAD");
    ASSERT_TRUE(started.ok()) << started.error().text();
    EXPECT_TRUE(fs::is_directory(temp / "new" / "data")) << "the data folder is made first";

    // A successful start does not mean that the game has run yet, so the test waits for its record
    // before looking into it.
    const auto record = tovrin::testing::wait_for_fake_game_record(game);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["args"], nlohmann::json({"--dataPath", (temp / "new" / "data").string(),
                                                 "--openWorld", "My World"}));
    EXPECT_EQ((*record)["cwd"], (temp / "game folder").string());
    // The whole object is compared, so an additional entry in it fails the check as well as a
    // wrong target.
    EXPECT_EQ((*record)["fds"],
              nlohmann::json({{"0", "/dev/null"}, {"1", "/dev/null"}, {"2", "/dev/null"}}));
    // Kept for the SIGTERM at the end: a game in its own session and with another parent would not
    // end with this test.
    const int pid = (*record)["pid"];
    EXPECT_NE((*record)["sid"], ::getsid(0)) << "a session of its own";
    EXPECT_NE((*record)["ppid"], ::getpid()) << "not our child: nothing to reap";
    EXPECT_FALSE((*record)["env"].contains("APPIMAGE"));
    EXPECT_FALSE((*record)["env"].contains("LD_PRELOAD"));
    ::kill(pid, SIGTERM);
}

TEST(GameLaunch, FailedStartsAreReported) {
    TempDir temp;
    // The temporary folder itself is passed as the game: the path exists but is no file, and that
    // must count as not found.
    auto folder = launch_game_process(Os::Linux, temp.path(), temp / "data", {});
    ASSERT_FALSE(folder.ok());
    EXPECT_NE(folder.error().text().find("game executable not found"), std::string::npos);
    EXPECT_FALSE(fs::exists(temp / "data")) << "checked before the data folder is made";

    // This file exists, so it passes the first check, but it cannot be executed. The start then
    // fails with EACCES, number 13, and that error must come back to the caller with the game's
    // path.
    const fs::path not_runnable = temp.write("game/Vintagestory", "#!/bin/false\n");
    auto exec = launch_game_process(Os::Linux, not_runnable, temp / "data", {});
    ASSERT_FALSE(exec.ok());
    EXPECT_EQ(exec.error().text(),
              "I/O error at " + not_runnable.string() + ": Permission denied (os error 13)");
}

TEST(GameLaunch, FlatpakAndGioComeFromPath) {
    TempDir temp;
    // The two fakes lie in separate folders, so finding both means that the search goes through
    // more than the first entry of PATH.
    const fs::path flatpak = tovrin::testing::write_fake_game(temp / "flatpak-bin", "flatpak");
    const fs::path gio = tovrin::testing::write_fake_game(temp / "gio-bin", "gio");
    // Copied into a string, because the pointer from getenv may no longer hold the old value after
    // setenv.
    const std::string old_path = std::getenv("PATH");
    ::setenv("PATH", (flatpak.parent_path().string() + ":" + gio.parent_path().string()).c_str(), 1);
    auto via_flatpak = launch_flatpak(temp / "data", {});
    auto via_gio = launch_desktop_file(temp / "vs.desktop");
    ::setenv("PATH", "/nonexistent", 1);
    // No folder in PATH holds gio now, so the failed lookup must be reported by the call itself.
    auto missing = launch_desktop_file(temp / "vs.desktop");
    ::setenv("PATH", old_path.c_str(), 1);
    // Checked only after PATH is restored: an ASSERT leaves the test at once and would otherwise
    // pass the changed PATH on to later tests.
    ASSERT_TRUE(via_flatpak.ok() && via_gio.ok());
    const auto flatpak_record = tovrin::testing::wait_for_fake_game_record(flatpak);
    const auto gio_record = tovrin::testing::wait_for_fake_game_record(gio);
    ASSERT_TRUE(flatpak_record && gio_record);
    // Element 0 is "run", so the application's id comes next.
    EXPECT_EQ((*flatpak_record)["args"][1], "at.vintagestory.VintageStory");
    EXPECT_EQ((*gio_record)["args"], nlohmann::json({"launch", (temp / "vs.desktop").string()}));
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().text().find("gio launch failed: No such file or directory"),
              std::string::npos);
}

}  // namespace
}  // namespace tovrin::launch
