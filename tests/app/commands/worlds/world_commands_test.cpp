// The Worlds page's commands and the data-backup commands through the manager's dispatcher.
#include <chrono>
#include <fstream>
#include <future>
#include <map>

#include <gtest/gtest.h>

#include "app/commands/worlds/worlds_fixture.h"
#include "core/backups/backup_manifest.h"
#include "core/backups/backup_restore.h"
#include "core/worlds/launch_memory.h"
#include "core/worlds/world_saves.h"

namespace tovrin::app::testing {
namespace {

// Relative path → content of every file below `root` (links not followed).
std::map<std::string, std::string> files_below(const fs::path& root) {
    // An ordered map, so two snapshots can be compared with ==. Empty folders leave no trace in
    // it.
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it)
        if (it->is_regular_file())
            out[it->path().lexically_relative(root).generic_string()] =
                tovrin::testing::read_file(it->path());
    return out;
}

TEST(WorldCommands, ListLinkAndDeleteCopies) {
    WorldsHome home;
    auto state = home.state();
    auto sink = std::make_shared<RecordingSink>();
    const Reply listed = call_recording(state, sink, "list_worlds");
    ASSERT_TRUE(listed.ok) << listed.value.dump();
    ASSERT_EQ(listed.value.size(), 1u);
    EXPECT_EQ(listed.value[0]["id"], home.world_id());
    EXPECT_EQ(listed.value[0]["name"], "First World");

    // An empty path, a climb out of Modlists, a backslash, a drive letter and a folder that holds
    // no lists; all must give the same refusal.
    for (const char* bad : {"", "Modlists/../x.json", "Modlists\\x.json", "C:/x.json", "Other/x.json"}) {
        EXPECT_NE(error_message_of(call_recording(state, sink, "link_world_modlist",
                                                  {{"id", home.world_id()}, {"modlist", bad}}))
                      .find("Not a modlist in the manager folder."),
                  std::string::npos)
            << bad;
    }
    // Backups is accepted beside Modlists as a place to link from.
    const Reply linked = call_recording(state, sink, "link_world_modlist",
                                        {{"id", home.world_id()}, {"modlist", "Backups/b.json"}});
    ASSERT_TRUE(linked.ok);
    EXPECT_EQ(linked.value[0]["linkedModlist"], "Backups/b.json");
    // The world is looked up by id, and one that is gone gets an error of its own telling the user
    // that the list will refresh.
    EXPECT_EQ(error_message_of(call_recording(state, sink, "link_world_modlist",
                                              {{"id", "gone-00000000"}, {"modlist", nullptr}})),
              "That world is no longer in the Saves folder. The list will refresh.");

    // A copy, then its deletion; an unknown name changes nothing.
    ASSERT_TRUE(call_recording(state, sink, "launch_world", {{"id", home.world_id()}}).ok);
    // The launch just made has copied the world, so exactly one copy is listed.
    const Reply with_copy = call_recording(state, sink, "list_worlds");
    ASSERT_EQ(with_copy.value[0]["backups"].size(), 1u);
    const std::string file = with_copy.value[0]["backups"][0]["file"];
    // A name the record does not know is a successful call, and the real copy must still be there
    // for the deletion that follows.
    EXPECT_TRUE(call_recording(state, sink, "delete_world_backup",
                               {{"id", home.world_id()}, {"file", "other.vcdbs"}})
                    .ok);
    const Reply deleted = call_recording(state, sink, "delete_world_backup",
                                         {{"id", home.world_id()}, {"file", file}});
    ASSERT_TRUE(deleted.ok);
    EXPECT_TRUE(deleted.value[0]["backups"].empty());
    // The launch stays in the history; only its reference to the deleted copy becomes null.
    EXPECT_TRUE(deleted.value[0]["launches"][0]["backup"].is_null());
    EXPECT_FALSE(fs::exists(home.world_folder() / file));
    // This name is treated differently from an unknown one. No restore has happened, so there is
    // no such file, and the deletion reports an I/O error.
    EXPECT_NE(error_message_of(call_recording(state, sink, "delete_world_backup",
                                              {{"id", home.world_id()},
                                               {"file", "before-restore.vcdbs"}}))
                  .find("I/O error at"),
              std::string::npos);
}

// Launches are matched with the stored modlists and groups of the manager folder, never with a
// backup or a list that does not read; among lists with as few differences the store's first
// wins unless another is linked.
TEST(WorldCommands, LaunchesAreMatchedWithTheStoredLists) {
    WorldsHome home;
    auto state = home.state();
    auto sink = std::make_shared<RecordingSink>();
    // Creates the parent folders first, as an ofstream does not make them.
    const auto write = [&](const std::string& relative, const std::string& text) {
        const fs::path path = home.manager_dir() / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    };
    // Fits the launch exactly, but it lies in Backups and so must never be chosen.
    write("Backups/monday.json", R"({"name": "Monday", "mods": [{"modId": "a", "version": "1.2"}]})");
    write("Modlists/broken.json", "this is not json");
    // Has the right mod at 1.0 while the launch had 1.2, so it is the second choice after the
    // exact lists.
    write("Modlists/older.json", R"({"name": "Older", "mods": [{"modId": "a", "version": "1.0"}]})");
    // Fits only after tidying: "A" equals "a" whatever the case, " 1.2 " is trimmed, and the
    // inactive "b" does not count as missing.
    write("Modlists/play.json",
          R"({"name": "Play", "mods": [{"modId": "A", "version": " 1.2 "},)"
          R"( {"modId": "b", "isActive": false}]})");
    // A group whose one member is play.json, so it has the same mods and ties with that list.
    write("Modlists/same.tovringroup", R"({"name": "Same", "members": ["play.json"]})");
    // Written straight to the world's record, so the mods of the launch are known exactly: "a" at
    // version 1.2.
    ASSERT_TRUE(worlds::add_world_launch(home.manager_dir() / "World Backups", home.save_path(),
                                         {1000.0, worlds::LaunchSource::Worlds, "1.21.0",
                                          std::nullopt, {{"a", "A mod", "1.2"}}, std::nullopt,
                                          std::nullopt})
                    .ok());
    // Shortens the match of the first world's first launch to "id name status", or "none" when
    // there is none.
    const auto matched = [&](const Reply& reply) {
        EXPECT_TRUE(reply.ok) << reply.value.dump();
        const Json& match = reply.value[0]["launches"][0]["matched"];
        return match.is_null() ? std::string("none")
                               : match["modlistId"].get<std::string>() + " " +
                                     match["name"].get<std::string>() + " " +
                                     match["status"].get<std::string>();
    };
    // The group and play.json are both exact, and the group comes first in the store's order.
    EXPECT_EQ(matched(call_recording(state, sink, "list_worlds")),
              "Modlists/same.tovringroup Same exact");
    // Linking play.json breaks the tie in its favour.
    EXPECT_EQ(matched(call_recording(state, sink, "link_world_modlist",
                                     {{"id", home.world_id()}, {"modlist", "Modlists/play.json"}})),
              "Modlists/play.json Play exact");
    // A linked backup is not a candidate, so the choice falls back to the store's first.
    EXPECT_EQ(matched(call_recording(state, sink, "link_world_modlist",
                                     {{"id", home.world_id()}, {"modlist", "Backups/monday.json"}})),
              "Modlists/same.tovringroup Same exact");
    fs::remove(home.manager_dir() / "Modlists/play.json");  // the group's one member goes too
    // With both exact lists gone the older one remains. The launch used 1.2 against its 1.0, hence
    // "newerVersions".
    EXPECT_EQ(matched(call_recording(state, sink, "list_worlds")),
              "Modlists/older.json Older newerVersions");
}

TEST(WorldCommands, RestoringACopyKeepsTheWorldAsItWas) {
    WorldsHome home;
    auto state = home.state();
    auto sink = std::make_shared<RecordingSink>();
    // The launch is used here for its side effect: it copies the world with its original content.
    ASSERT_TRUE(call_recording(state, sink, "launch_world", {{"id", home.world_id()}}).ok);
    // Changes the save after the copy was made, as playing on would, so the restore has something
    // to undo.
    home.dir().write("data/Saves/First World.vcdbs", "played on");
    const std::string file = call_recording(state, sink, "list_worlds").value[0]["backups"][0]["file"];
    const Reply restored = call_recording(state, sink, "restore_world_backup",
                                          {{"id", home.world_id()}, {"file", file}});
    ASSERT_TRUE(restored.ok) << restored.value.dump();
    // The played-on state is set aside before it is overwritten, so the restore can itself be
    // undone.
    EXPECT_EQ(restored.value[0]["hasBeforeRestore"], true);
    EXPECT_EQ(tovrin::testing::read_file(home.save_path()), "first world bytes");

    // A second state over the same home, whose probe reports a running game. The same world and
    // file as before are used, so only the running game can be the reason for the refusal.
    auto running = home.state([] { return std::optional<RunningGame>(RunningGame{"Vintagestory", 7}); });
    EXPECT_EQ(error_message_of(call_recording(running, sink, "restore_world_backup",
                                              {{"id", home.world_id()}, {"file", file}})),
              "Vintage Story is running. Close the game first.");
}

TEST(DataBackupCommands, SharedStoreRetentionAndRestoringTheOlderWithSafety) {
    WorldsHome home;
    auto state = home.state();
    auto sink = std::make_shared<RecordingSink>();
    // Taken before any backup, as the state the restore has to bring back.
    const auto before = files_below(home.data_dir());
    const Reply first = call_recording(state, sink, "create_data_backup");
    ASSERT_TRUE(first.ok) << first.value.dump();
    const Reply second = call_recording(state, sink, "create_data_backup");
    ASSERT_TRUE(second.ok);
    std::size_t store = 0;
    for ([[maybe_unused]] const auto& entry :
         fs::directory_iterator(home.backups_dir() / ".saves"))
        ++store;
    // The saves did not change between the two backups, so the second uses the stored ones and
    // adds no entries.
    EXPECT_EQ(store, 2u) << "one entry per unchanged save";
    bool saw_progress = false;
    for (const RecordedEvent& event : sink->events()) saw_progress |= event.name == "backup-progress";
    EXPECT_TRUE(saw_progress);

    // A file that was not in the backup and a changed save: the restore has to remove the one and
    // put back the other.
    home.dir().write("data/Mods/new.zip", "installed later");
    home.dir().write("data/Saves/First World.vcdbs", "played later");
    // With room for one backup, the safety backup made by the restore would normally push out the
    // older ones, the one being restored among them.
    home.change_settings([](Settings& s) { s.max_data_backups = 1; });
    // Taken again so that the commands work with the new limit.
    state = home.state();
    const Reply restored = call_recording(state, sink, "restore_data_backup",
                                          {{"id", first.value["id"]}, {"safety", true}});
    ASSERT_TRUE(restored.ok) << restored.value.dump();
    EXPECT_TRUE(restored.value.is_object()) << "the safety backup's summary";
    // The backup being restored is spared although the limit of one would remove it.
    EXPECT_TRUE(fs::exists(first.value["path"].get<std::string>())) << "kept by the retention";
    auto after = files_below(home.data_dir());
    auto expected = before;
    // The cache is not part of a backup, so it is gone after the restore and taken out of the
    // expected tree.
    expected.erase("Cache/c.bin");
    // Compares whole trees, so a file left over counts as much as one that is missing.
    EXPECT_EQ(after, expected);

    const Reply listed = call_recording(state, sink, "list_data_backups");
    ASSERT_TRUE(listed.ok);
    EXPECT_EQ(listed.value["dataDir"], home.data_dir().string());
    EXPECT_EQ(listed.value["location"], home.backups_dir().string());
    ASSERT_TRUE(call_recording(state, sink, "delete_data_backup", {{"id", first.value["id"]}}).ok);
    EXPECT_FALSE(fs::exists(first.value["path"].get<std::string>()));
    // An id is used to find a folder, so one that climbs out of the backups folder must be
    // refused.
    EXPECT_NE(error_message_of(call_recording(state, sink, "delete_data_backup", {{"id", "../x"}}))
                  .find("not a backup"),
              std::string::npos);
}

// A restore writes every save anew: the launch started without a world goes to the worlds played
// after it before the restore, and never to the others because of their restored times.
TEST(DataBackupCommands, ARestoreGivesThePendingLaunchOnlyToWorldsPlayedAfterIt) {
    WorldsHome home;
    // A second world, which the test makes older than the launch.
    home.dir().write("data/Saves/Never Played.vcdbs", "never played");
    auto state = home.state();
    auto sink = std::make_shared<RecordingSink>();
    const Reply backup = call_recording(state, sink, "create_data_backup");
    ASSERT_TRUE(backup.ok) << backup.value.dump();

    const fs::path records = home.manager_dir() / "World Backups";
    const auto now = fs::file_time_type::clock::now();
    // The times are set round the launch: this world two hours ago, the launch one hour ago and
    // First World now. Only First World was written after the launch.
    fs::last_write_time(home.data_dir() / "Saves/Never Played.vcdbs", now - std::chrono::hours(2));
    fs::last_write_time(home.save_path(), now);
    // 3,600,000 milliseconds are one hour.
    const double launched = worlds::now_unix_ms() - 3'600'000.0;
    ASSERT_TRUE(worlds::write_pending_launch(records, {launched, "1.21.0", {{"a", "A", "1.0"}}}).ok());

    // Afterwards both saves have fresh times and would both look played since the launch, so the
    // launch has to be assigned before the files are replaced.
    const Reply restored = call_recording(state, sink, "restore_data_backup",
                                          {{"id", backup.value["id"]}, {"safety", false}});
    ASSERT_TRUE(restored.ok) << restored.value.dump();
    // The pending launch is used up; if it stayed, the next listing could assign it again from the
    // restored times.
    EXPECT_FALSE(fs::exists(records / worlds::kPendingLaunchFileName));

    const Reply listed = call_recording(state, sink, "list_worlds");
    ASSERT_TRUE(listed.ok) << listed.value.dump();
    std::map<std::string, std::vector<double>> launches;
    for (const Json& world : listed.value)
        for (const Json& launch : world["launches"])
            launches[world["name"].get<std::string>()].push_back(launch["atMs"].get<double>());
    // A world without launches gets no key, so this also shows that Never Played received none.
    // The time must be exactly the one written.
    EXPECT_EQ(launches, (std::map<std::string, std::vector<double>>{{"First World", {launched}}}));
}

TEST(DataBackupCommands, DeletingWaitsForTheOperationLock) {
    WorldsHome home;
    auto state = home.state();
    auto sink = std::make_shared<RecordingSink>();
    const Reply made = call_recording(state, sink, "create_data_backup");
    ASSERT_TRUE(made.ok);
    state->operation_lock.lock();  // as a running backup holds it
    // Runs on a thread of its own, because the call is expected to block while the test holds the
    // lock.
    auto deleting = std::async(std::launch::async, [&] {
        return call_recording(state, sink, "delete_data_backup", {{"id", made.value["id"]}});
    });
    // A timeout is the wanted result: the deletion is still waiting after 300 milliseconds.
    EXPECT_EQ(deleting.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    EXPECT_TRUE(fs::exists(made.value["path"].get<std::string>()));
    // Has to come before get(), which would otherwise wait for a deletion that waits for this
    // lock. The thread that locked the mutex also unlocks it.
    state->operation_lock.unlock();
    EXPECT_TRUE(deleting.get().ok);
    EXPECT_FALSE(fs::exists(made.value["path"].get<std::string>()));
}

TEST(DataBackupCommands, ACraftedBackupWritesNothingBesideTheDataFolder) {
    WorldsHome home;
    auto state = home.state();
    auto sink = std::make_shared<RecordingSink>();
    const Reply made = call_recording(state, sink, "create_data_backup");
    ASSERT_TRUE(made.ok);
    // A folder backup whose Data part holds a link out of it and a manifest naming a save that
    // climbs out of Saves.
    const fs::path crafted = home.backups_dir() / "crafted";
    fs::create_directories(crafted / "Data");
    // The link points at the game folder, so a restore that followed or copied it would reach
    // files outside the data folder.
    fs::create_directory_symlink(home / "game", crafted / "Data" / "escape");
    {
        // Written with the manager's own function, so the folder is accepted as a backup and the
        // restore gets as far as its Data part.
        backups::DataBackupManifest manifest{"crafted", "2024-05-01T10:00:00Z", "/d", {}, {}};
        const fs::path manifest_path = crafted / "data-backup.json";
        std::ofstream(manifest_path) << backups::write_backup_manifest(manifest);
    }
    // The game folder is what the link points to, so its content is compared before and after.
    const auto beside = files_below(home.dir().path() / "game");
    const Reply restored =
        call_recording(state, sink, "restore_data_backup", {{"id", "crafted"}, {"safety", false}});
    // The restore succeeds and leaves the link out, rather than refusing the whole backup.
    ASSERT_TRUE(restored.ok) << restored.value.dump();
    // Null because no safety backup was asked for; with one, the reply is its summary.
    EXPECT_TRUE(restored.value.is_null());
    // symlink_status looks at the link itself, so a copied link would be noticed even if its
    // target were missing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(home.data_dir() / "escape")));
    EXPECT_EQ(files_below(home.dir().path() / "game"), beside);
    // The data folder that was set aside during the restore has been cleared away.
    EXPECT_FALSE(fs::exists(home.data_dir() / backups::kPreviousDataName));
}

}  // namespace
}  // namespace tovrin::app::testing
