// Which changes reach the page, and the quiet window after the manager's own save of
// clientsettings.json, with hand-made batches and with the real watcher and the real save.

#include "app/watcher/mod_folder_changes.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "app/watcher/batch_collector.h"
#include "app/watcher/mods_watcher.h"
#include "core/clientsettings/client_settings.h"
#include "support/temp_dir.h"

namespace tovrin::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Used only to build and compare paths; the folder does not have to exist.
const fs::path kData = "/games/VintagestoryData";

WatchBatch events(std::vector<WatchEvent> list) { return WatchBatch(std::move(list)); }

// Direct entries of the data folder are dropped unless the name is exactly clientsettings.json.
// Deeper paths and paths outside the data folder pass, and Access events are dropped wherever they
// happen.
TEST(ChangedPaths, LeavesOutAccessAndTheDataFoldersOtherEntries) {
    const auto batch = events({
        {WatchEventKind::Access, {kData / "Mods" / "read.zip"}},
        {WatchEventKind::Create, {kData / "Mods" / "new.zip"}},
        {WatchEventKind::Modify, {kData / "clientsettings.json"}},
        {WatchEventKind::Create, {kData / ".clientsettings.json.1-2-ab.tmp"}},
        {WatchEventKind::Modify, {kData / "clientsettings.bkp"}},
        {WatchEventKind::Rename, {kData / "Logs", kData / "Saves" / "x"}},
        {WatchEventKind::Modify, {kData / "Clientsettings.json"}},  // a name of its own on Linux
        {WatchEventKind::Remove, {"/elsewhere/Mods/old.zip"}},
    });
    // The order of the events is kept. The filter works on each path, not on each event: the
    // rename loses Logs, a direct entry, but keeps Saves/x.
    EXPECT_EQ(changed_paths(batch, kData),
              (std::vector<fs::path>{kData / "Mods" / "new.zip", kData / "clientsettings.json",
                                     kData / "Saves" / "x", "/elsewhere/Mods/old.zip"}));
    // A trailing slash on the data folder must not change which paths count as its direct entries.
    EXPECT_EQ(changed_paths(batch, kData.string() + "/"), changed_paths(batch, kData));
    EXPECT_TRUE(changed_paths(events({{WatchEventKind::Access, {kData / "Mods" / "a.zip"}}}), kData)
                    .empty());
    // A batch of errors gives no changed paths, even though this error names the data folder.
    EXPECT_TRUE(
        changed_paths(WatchBatch(std::vector<WatcherError>{{"overflow", {kData}}}), kData).empty());
}

TEST(IsQuietBatch, HoldsBackOnlyOurOwnSaveWithinTheWindow) {
    const auto now = Clock::now();
    // The same path twice, as when one save causes several events: repeats do not stop a batch
    // from being quiet.
    const std::vector<fs::path> own{kData / "clientsettings.json", kData / "clientsettings.json"};
    EXPECT_TRUE(is_quiet_batch(own, kData, now + 1ms, now));
    EXPECT_FALSE(is_quiet_batch(own, kData, now, now));  // strictly before the deadline
    EXPECT_FALSE(is_quiet_batch(own, kData, now - 1s, now));
    // Without a deadline no window was ever opened, so nothing is held back.
    EXPECT_FALSE(is_quiet_batch(own, kData, std::nullopt, now));
    // One other path is enough to announce the whole batch; otherwise a mod added during a save
    // would go unnoticed.
    EXPECT_FALSE(is_quiet_batch({kData / "clientsettings.json", kData / "Mods" / "new.zip"}, kData,
                                now + 1s, now));
    // The whole path counts, not just the file name: a clientsettings.json inside Mods is not the
    // manager's own file.
    EXPECT_FALSE(is_quiet_batch({kData / "Mods" / "clientsettings.json"}, kData, now + 1s, now));
}

TEST(QuietDeadline, OpensATwoSecondWindowFromEachSuppress) {
    QuietDeadline quiet;
    EXPECT_EQ(quiet.deadline(), std::nullopt);
    const auto now = Clock::now();
    quiet.suppress(now);
    EXPECT_EQ(quiet.deadline(), now + 2s);
    // The window runs from the latest call and is not added to the earlier one: a call at 5 s
    // gives 7 s, not 4 s.
    quiet.suppress(now + 5s);
    EXPECT_EQ(quiet.deadline(), now + 7s);
}

TEST(WatchesSameFolders, ComparesTheExistingSearchFoldersInOrder) {
    testing::TempDir dir;
    const fs::path mods = dir / "Mods", by_server = dir / "ModsByServer", extra = dir / "extra";
    fs::create_directories(mods);
    fs::create_directories(extra);
    // Only the list of watched folders is compared, so no running watcher is needed. The list ends
    // with the data folder, which the callers below pass separately and not among the search
    // folders.
    const ModsWatcher watcher{nullptr, {mods, extra, dir.path()}};
    // A search folder that does not exist is not watched, so it makes no difference yet.
    EXPECT_TRUE(watches_same_folders(watcher, {mods, by_server, extra}, dir.path()));
    EXPECT_TRUE(watches_same_folders(watcher, {mods.string() + "/", extra}, dir.path()));
    // The same folders in another order count as different, and so does a list that lacks one of
    // them.
    EXPECT_FALSE(watches_same_folders(watcher, {extra, mods}, dir.path()));
    EXPECT_FALSE(watches_same_folders(watcher, {mods}, dir.path()));
    fs::create_directories(by_server);  // now it exists and must be watched
    EXPECT_FALSE(watches_same_folders(watcher, {mods, by_server, extra}, dir.path()));
}

// The watcher is declared last and so destroyed first, before the collector its handler uses and
// the folder it watches.
class ModsWatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(mods);
        // ModsByServer is named but never created, so starting has to skip a missing search folder
        // instead of failing.
        auto started =
            start_mods_watcher({mods, dir / "ModsByServer"}, dir.path(), collector.handler());
        ASSERT_TRUE(started.ok()) << started.error();
        watcher = std::move(*started);
    }

    // Every changed path of the batches.
    std::vector<fs::path> all_changed(const std::vector<WatchBatch>& batches) {
        std::vector<fs::path> paths;
        for (const WatchBatch& batch : batches) {
            // changed_paths returns a fresh vector that lives as long as the loop, so its elements
            // can be moved out.
            for (fs::path& path : changed_paths(batch, dir.path()))
                paths.push_back(std::move(path));
        }
        return paths;
    }

    testing::TempDir dir;
    const fs::path mods = dir / "Mods";
    testing::BatchCollector collector;
    ModsWatcher watcher;
};

TEST_F(ModsWatcherTest, WatchesTheExistingSearchFoldersThenTheDataFolder) {
    EXPECT_EQ(watcher.watched, (std::vector<fs::path>{mods, dir.path()}));
}

TEST_F(ModsWatcherTest, OurOwnSaveOfClientSettingsLeavesOnlyAQuietBatch) {
    const fs::path settings_file = dir / "clientsettings.json";
    QuietDeadline quiet;
    for (int round = 0; round < 2; ++round) {  // the second save also writes the backup copy
        // Each round switches off a different mod, so the second edit is a real change too and not
        // a repeat that leaves the file as it was.
        auto saved = edit_client_settings(dir.path(), [&](ClientSettings& settings) {
            return set_mod_active_in_client_settings(settings, "mod" + std::to_string(round),
                                                     std::nullopt, false);
        });
        ASSERT_TRUE(saved.ok() && *saved);
        // Called after the save but before the wait: the window must be open by the time the
        // debounced batch arrives.
        quiet.suppress();
        ASSERT_TRUE(collector.wait_for([&](const auto& batches) {
            const auto paths = all_changed(batches);
            // Paths add up over all batches, so round 0 needs at least one mention of the file and
            // round 1 at least two. This ties each wait to the events of its own save.
            return std::count(paths.begin(), paths.end(), settings_file) > round;
        }));
    }
    for (const WatchBatch& batch : collector.batches()) {
        const auto paths = changed_paths(batch, dir.path());
        if (paths.empty()) continue;  // only the temporary and backup files: nothing to say
        // The check runs after the waits, so the time is set back by one second for slack: a batch
        // counts as quiet until three seconds after the last suppress. Batches of the first save
        // pass against the later deadline too, since only the end of the window is compared.
        EXPECT_TRUE(is_quiet_batch(paths, dir.path(), quiet.deadline(), Clock::now() - 1s));
    }
}

TEST_F(ModsWatcherTest, AModAddedDuringTheQuietWindowIsStillAnnounced) {
    QuietDeadline quiet;
    // Opened before the files are written, so the window alone would hold their batches back.
    quiet.suppress();
    dir.write("Mods/new.zip", "zip");
    dir.write("Mods/sub/deep.zip", "zip");
    ASSERT_TRUE(collector.wait_for([&](const auto& batches) {
        const auto paths = all_changed(batches);
        return std::find(paths.begin(), paths.end(), mods / "new.zip") != paths.end();
    }));
    for (const WatchBatch& batch : collector.batches()) {
        const auto paths = changed_paths(batch, dir.path());
        if (paths.empty()) continue;
        // Must be false whether or not the window is still open, because the batches name paths
        // other than clientsettings.json.
        EXPECT_FALSE(is_quiet_batch(paths, dir.path(), quiet.deadline(), Clock::now()));
    }
}

TEST_F(ModsWatcherTest, OtherEntriesOfTheDataFolderAreNeverReported) {
    dir.write("options.txt", "x");
    fs::create_directories(dir / "Saves");
    // changed_paths would let this path through, since it is not a direct entry of the data
    // folder. That it stays out shows the data folder is not watched in depth, unlike the search
    // folders.
    dir.write("Saves/world.vcdbs", "x");
    dir.write("Mods/after.zip", "x");  // written last: everything before has been seen
    ASSERT_TRUE(collector.wait_for_path(mods / "after.zip"));
    // Repeats of after.zip are fine; any other path fails the test.
    for (const fs::path& path : all_changed(collector.batches()))
        EXPECT_EQ(path, mods / "after.zip");
}

}  // namespace
}  // namespace tovrin::app
