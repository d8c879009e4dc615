// The launch through the manager's dispatcher with a fake game: the steps and their events, the
// copies it makes, what it remembers, the missing shortcut, the exit request, the single-launch
// guard.
#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>

#include "app/commands/worlds/launch_run.h"
#include "app/exit_request.h"
#include "app/commands/worlds/worlds_fixture.h"
#include "core/worlds/launch_memory.h"
#include "core/worlds/world_records.h"

namespace tovrin::app::testing {
namespace {

// Sends launch commands through the dispatcher and checks three things: the events collected by
// the sink, the record the fake game writes, and what the manager stores about the launch. A state
// taken from WorldsHome carries the running-launch flag and the cancel flag from one call to the
// next, so a test sets them by hand to imitate a launch in progress or an old cancel. Settings are
// changed before the state is taken. The game runs on its own, so its record has to be waited for.
TEST(LaunchCommands, LaunchWorldBacksUpStartsAndRemembers) {
    WorldsHome home;
    home.change_settings([](Settings& s) { s.auto_data_backups = true; });
    auto state = home.state();
    auto sink = std::make_shared<RecordingSink>();
    const Reply reply = call_recording(state, sink, "launch_world", {{"id", home.world_id()}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    EXPECT_EQ(reply.value, true);
    EXPECT_EQ(launch_steps(sink->events()),
              (std::vector<std::string>{"1/4 running checkingMods", "2/4 running dataBackup",
                                        "3/4 running worldBackup", "4/4 running starting",
                                        "4/4 started starting"}));
    const auto record = tovrin::testing::wait_for_fake_game_record(home.game);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["args"], nlohmann::json({"--dataPath", home.data_dir().string(),
                                                 "--openWorld", "First World"}));

    const worlds::WorldRecord world =
        worlds::read_world_record(home.manager_dir() / "World Backups", home.save_path());
    ASSERT_EQ(world.launches.size(), 1u);
    ASSERT_EQ(world.backups.size(), 1u);
    // The launch points at its copy by file name, so the Worlds page can tell which copy belongs
    // to which launch.
    EXPECT_EQ(world.launches[0].backup, world.backups[0].file);
    EXPECT_EQ(world.launches[0].source, worlds::LaunchSource::Worlds);
    EXPECT_TRUE(fs::exists(home.world_folder() / world.backups[0].file));
    std::size_t zips = 0;
    for (const auto& entry : fs::directory_iterator(home.backups_dir()))
        zips += entry.path().extension() == ".zip";
    EXPECT_EQ(zips, 1u);
    // The world was named in the call, so the launch is stored with it directly and nothing is
    // left pending.
    EXPECT_FALSE(fs::exists(home.manager_dir() / "World Backups" / "pending-launch.json"));
    // The guard has to be released after a finished launch, or the next one would be refused.
    EXPECT_FALSE(state->launch_in_progress.load());
}

TEST(LaunchCommands, LaunchGameCopiesTheNewestWorldAndKeepsThePendingLaunch) {
    WorldsHome home;
    home.change_settings([](Settings& s) { s.close_after_launch = true; });
    std::vector<int> exits;
    // Collects exit codes in place of ending the test process.
    ScopedExitRequester requester([&](int code) { exits.push_back(code); });
    auto state = home.state();
    auto sink = std::make_shared<RecordingSink>();
    const Reply reply = call_recording(state, sink, "launch_game");
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    // Without data backups there are three steps instead of four.
    EXPECT_EQ(launch_steps(sink->events()),
              (std::vector<std::string>{"1/3 running checkingMods", "2/3 running worldBackup",
                                        "3/3 running starting", "3/3 started starting"}));
    // One request with code 0: the manager asks to close once, after the game has started.
    EXPECT_EQ(exits, std::vector<int>{0});
    ASSERT_TRUE(tovrin::testing::wait_for_fake_game_record(home.game));
    // launch_game does not name a world, so the launch is kept aside until it can be matched with
    // one.
    const auto pending = worlds::read_pending_launch(home.manager_dir() / "World Backups");
    ASSERT_TRUE(pending);
    const worlds::WorldRecord world =
        worlds::read_world_record(home.manager_dir() / "World Backups", home.save_path());
    EXPECT_TRUE(world.launches.empty()) << "the world is known only once the worlds are listed";
    // The copy is filed under the newest world at once, even though the launch itself is not.
    EXPECT_EQ(world.backups.size(), 1u);
}

TEST(LaunchCommands, AMissingShortcutIsClearedAndTheLaunchFails) {
    WorldsHome home;
    const std::string missing = (home / "nowhere.desktop").string();
    home.change_settings([&](Settings& s) { s.custom_shortcut_path = missing; });
    auto state = home.state();
    auto sink = std::make_shared<RecordingSink>();
    const Reply reply = call_recording(state, sink, "launch_game");
    EXPECT_EQ(error_message_of(reply),
              "The launch shortcut wasn't found (" + missing + "), so it was cleared.");
    // Read back from the saved file, so the shortcut is gone for later sessions and not just in
    // memory.
    EXPECT_EQ(home.saved_settings().custom_shortcut_path, std::nullopt);
    ASSERT_FALSE(sink->events().empty());
    EXPECT_EQ(sink->events().back().payload["stage"], "failed");
    // The same state is used again: with the shortcut cleared the launch falls back to the game
    // folder, and the failed one has not kept the guard.
    EXPECT_EQ(call_recording(state, sink, "launch_game").value, true) << "the next one starts";
}

TEST(LaunchCommands, OneLaunchAtATimeAndAnOldCancelIsForgotten) {
    WorldsHome home;
    auto state = home.state();
    auto sink = std::make_shared<RecordingSink>();
    // Stands for a launch already running.
    state->launch_in_progress = true;
    EXPECT_EQ(error_message_of(call_recording(state, sink, "launch_game")),
              "Vintage Story is already being started.");
    // The refusal comes before any event, so the window's progress of the running launch is not
    // disturbed.
    EXPECT_TRUE(sink->events().empty());
    state->launch_in_progress = false;

    // The launch has to reset this flag when it begins; if it kept the old value it would end as
    // cancelled and answer false.
    state->launch_cancel->store(true);  // asked while nothing ran
    EXPECT_EQ(call_recording(state, sink, "launch_game").value, true);
}

TEST(LaunchCommands, ACancelDuringTheWorldCopyEndsTheLaunchCancelled) {
    WorldsHome home;
    // Declared before it is assigned because the probe captures it by reference and uses it during
    // the launch, when it is already set.
    std::shared_ptr<AppState> state;
    // The world step asks the game probe first; the cancel arrives right then.
    state = home.state([&]() -> std::optional<RunningGame> {
        // The probe then reports no running game, so the step goes on to the copy and meets the
        // cancel there.
        state->launch_cancel->store(true);
        return std::nullopt;
    });
    auto sink = std::make_shared<RecordingSink>();
    const Reply reply = call_recording(state, sink, "launch_world", {{"id", home.world_id()}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    // A cancelled launch is a successful reply with false, not an error.
    EXPECT_EQ(reply.value, false);
    EXPECT_EQ(launch_steps(sink->events()).back(), "2/3 cancelled worldBackup");
    EXPECT_FALSE(fs::exists(home.game.parent_path() / "record.json")) << "nothing started";
    // The cancelled copy leaves no entry in the world's record.
    EXPECT_TRUE(worlds::read_world_record(home.manager_dir() / "World Backups", home.save_path())
                    .backups.empty());
}

TEST(LaunchCommands, ShortcutsOpenThroughTheOpenerOrGioAndFlatpakComesFromPath) {
    WorldsHome home;
    const fs::path bin = home / "bin";
    // Each fake program gets a folder of its own, because the record is written beside the program
    // and two in one folder would share it.
    const fs::path gio = tovrin::testing::write_fake_game(bin / "gio-folder", "gio");
    const fs::path flatpak = tovrin::testing::write_fake_game(bin / "flatpak-folder", "flatpak");
    // Copied into a string at once, since the pointer from getenv may no longer hold the old value
    // after setenv. The new PATH has just the two fake folders, so programs installed on the
    // machine are not found through it.
    const std::string old_path = std::getenv("PATH");
    ::setenv("PATH", (gio.parent_path().string() + ":" + flatpak.parent_path().string()).c_str(), 1);
    auto sink = std::make_shared<RecordingSink>();

    const fs::path script = home.dir().write("vs.sh", "#!/bin/sh\n");
    // A shortcut that is not a desktop entry goes to the desktop opener. The test has none, so the
    // launch fails with the opener's own text.
    home.change_settings([&](Settings& s) { s.custom_shortcut_path = script.string(); });
    EXPECT_EQ(error_message_of(call_recording(home.state(), sink, "launch_game")),
              "Couldn't start Vintage Story through the shortcut: " +
                  std::string(no_desktop_opener_text));

    // The upper-case extension shows that desktop entries are recognised whatever the case; they
    // are started with "gio launch".
    const fs::path entry = home.dir().write("vs.DESKTOP", "[Desktop Entry]\n");
    home.change_settings([&](Settings& s) { s.custom_shortcut_path = entry.string(); });
    EXPECT_EQ(call_recording(home.state(), sink, "launch_game").value, true);
    const auto gio_record = tovrin::testing::wait_for_fake_game_record(gio);
    ASSERT_TRUE(gio_record);
    EXPECT_EQ((*gio_record)["args"], nlohmann::json({"launch", entry.string()}));

    // No shortcut and no game folder, but the game's Flatpak installation.
    fs::create_directories(*home.folders().local_app_data / "flatpak/app/at.vintagestory.VintageStory");
    // Both earlier choices have to be out of the way, the shortcut unset and the game folder
    // missing, before the Flatpak installation is used.
    home.change_settings([&](Settings& s) {
        s.custom_shortcut_path.reset();
        s.game_directory = (home / "no game here").string();
    });
    EXPECT_EQ(call_recording(home.state(), sink, "launch_world", {{"id", home.world_id()}}).value,
              true);
    ::setenv("PATH", old_path.c_str(), 1);
    const auto flatpak_record = tovrin::testing::wait_for_fake_game_record(flatpak);
    ASSERT_TRUE(flatpak_record);
    // The game's own arguments follow the application id, so flatpak passes them on to the game.
    EXPECT_EQ((*flatpak_record)["args"],
              nlohmann::json({"run", "at.vintagestory.VintageStory", "--dataPath",
                              home.data_dir().string(), "--openWorld", "First World"}));
}

TEST(LaunchCommands, LaunchModsAreTheSwitchedOnOnesOncePerIdByName) {
    const auto mod = [](std::string id, std::string name, bool active) {
        mods::InstalledMod m;
        m.modId = std::move(id);
        m.name = std::move(name);
        m.isActive = active;
        m.version = "1.0";
        return m;
    };
    // Of six entries two remain. "ZETA" is the same id as "zeta" and the first wins; "off" is
    // switched off; "VSSurvivalMod" is left out; the empty id is dropped. " alpha " is trimmed,
    // and its blank name falls back to the id.
    const auto listed = launch_mods({mod("zeta", "Zeta", true), mod("ZETA", "Second", true),
                                     mod("off", "Off", false), mod("VSSurvivalMod", "Game", true),
                                     mod(" alpha ", "  ", true), mod("", "Blank", true)});
    ASSERT_EQ(listed.size(), 2u);
    // Sorting ignores case: by plain byte order "Zeta" would come before "alpha".
    EXPECT_EQ(listed[0], (worlds::LaunchMod{"alpha", "alpha", "1.0"}));
    EXPECT_EQ(listed[1], (worlds::LaunchMod{"zeta", "Zeta", "1.0"}));
}

}  // namespace
}  // namespace tovrin::app::testing
