// `tovrin-devtool call launch_world` as a real process with a fake game: the reply after the four
// steps, the game started with the data folder and the world, in its folder, on null streams, in
// a session of its own, outliving the devtool, without the AppImage variables; a zip backup and a
// world copy made before.
#include <csignal>
#include <sstream>

#include <gtest/gtest.h>

#include "app/commands/worlds/worlds_fixture.h"
#include "core/launch/game_command.h"
#include "support/run_program.h"

namespace tovrin::app::testing {
namespace {

// Launches a world through the devtool as a child process, then looks at the game it left running.
// The child's output is split into progress events and the final reply. The fake game writes a
// record of its arguments, folder, streams, session and environment, and the test compares that
// record with the live process. The game is stopped at the end, and the copies made before the
// start are looked for on disk.
TEST(DevtoolLaunch, LaunchWorldStartsAGameThatOutlivesTheDevtool) {
    WorldsHome home;
    // Data backups add a step: checking mods, data backup, world backup and starting make four.
    home.change_settings([](Settings& s) { s.auto_data_backups = true; });
    // Written before the launch and removed only at the end, because the checks on the process
    // need a game that is still running.
    home.dir().write("game/stay", "");

    std::vector<std::string> env = {"HOME=" + home.dir().path().string(), "PATH=/usr/bin:/bin",
                                    "KEEP_ME=yes",
                                    tovrin::testing::devtool_game_folder(home.dir().path())};
    // APPIMAGE is passed empty and the others with a value; the game must see none of the names,
    // so emptying a variable would not be enough.
    for (std::string_view name : launch::kAppImageVariables)
        env.push_back(std::string(name) + (name == "APPIMAGE" ? "=" : "=/appimage"));
    // The devtool starts in a folder other than the game's, so the working folder recorded below
    // cannot simply be inherited.
    const fs::path scratch = home / "scratch";
    fs::create_directories(scratch);
    const auto run = tovrin::testing::run_program(
        {TOVRIN_DEVTOOL, "call", "launch_world", "{\"id\":\"" + home.world_id() + "\"}"}, env,
        scratch);
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;

    std::vector<std::string> steps;
    std::string reply;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const auto value = nlohmann::json::parse(line);
        // Output lines are JSON: objects with an "event" key are events, and whatever else comes
        // is taken as the reply, the last one winning.
        if (value.is_object() && value.contains("event")) {
            const auto& p = value["payload"];
            // Events with a percentage report progress inside a step and are skipped, which leaves
            // one entry per change of step or stage.
            if (value["event"] == "launch-progress" && p["percent"].is_null())
                steps.push_back(std::to_string(p["step"].get<int>()) + "/" +
                                std::to_string(p["total"].get<int>()) + " " +
                                p["stepKind"].get<std::string>() + " " +
                                p["stage"].get<std::string>());
        } else {
            reply = line;
        }
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"1/4 checkingMods running", "2/4 dataBackup running",
                                               "3/4 worldBackup running", "4/4 starting running",
                                               "4/4 starting started"}));
    EXPECT_EQ(reply, "true");

    // The game writes its record in its own time and the devtool has already ended, so the test
    // has to wait for it.
    const auto record = tovrin::testing::wait_for_fake_game_record(home.game);
    ASSERT_TRUE(record);
    const int pid = (*record)["pid"];
    // Signal 0 delivers nothing and only asks whether the process exists.
    EXPECT_EQ(::kill(pid, 0), 0) << "the game outlives the devtool";
    EXPECT_EQ((*record)["args"], nlohmann::json({"--dataPath", home.data_dir().string(),
                                                 "--openWorld", "First World"}));
    EXPECT_EQ((*record)["cwd"], (home / "game").string());
    EXPECT_EQ((*record)["fds"],
              nlohmann::json({{"0", "/dev/null"}, {"1", "/dev/null"}, {"2", "/dev/null"}}));
    // The recorded session must be the one the live process is in, and a different one from the
    // test's own.
    EXPECT_EQ((*record)["sid"], ::getsid(pid));
    EXPECT_NE((*record)["sid"], ::getsid(0));
    for (std::string_view name : launch::kAppImageVariables)
        EXPECT_FALSE((*record)["env"].contains(std::string(name))) << name;
    EXPECT_EQ((*record)["env"]["KEEP_ME"], "yes");

    fs::remove(home / "game" / "stay");
    ::kill(pid, SIGTERM);

    bool zip = false;
    for (const auto& entry : fs::directory_iterator(home.backups_dir()))
        zip |= entry.path().extension() == ".zip";
    EXPECT_TRUE(zip);
    bool copy = false;
    for (const auto& entry : fs::directory_iterator(home.world_folder()))
        copy |= entry.path().extension() == ".vcdbs";
    EXPECT_TRUE(copy);
}

}  // namespace
}  // namespace tovrin::app::testing
