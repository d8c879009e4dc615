// The debounced watcher against real inotify events in real folders.

#include "app/watcher/debounced_watcher.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/watcher/batch_collector.h"
#include "support/temp_dir.h"

namespace tovrin::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::BatchCollector;

// Members are destroyed in reverse order: the watcher first, whose handler points at the
// collector, and the temporary folder last. `watched` is built from `dir`, so it must stay
// declared after it.
class DebouncedWatcherTest : public ::testing::Test {
protected:
    // The folders exist before any watch is set. The watcher starts without one, so each test
    // chooses the mode itself and can prepare files unseen beforehand.
    void SetUp() override {
        fs::create_directories(dir / "watched" / "sub");
        auto started = DebouncedWatcher::start(600ms, 150ms, collector.handler());
        ASSERT_TRUE(started.ok()) << started.error();
        watcher = std::move(*started);
    }

    testing::TempDir dir;
    const fs::path watched = dir / "watched";
    BatchCollector collector;
    std::unique_ptr<DebouncedWatcher> watcher;  // destroyed before the collector
};

TEST_F(DebouncedWatcherTest, RecursiveWatchesSeeDeepChangesAndNewFolders) {
    ASSERT_TRUE(watcher->watch(watched, WatchMode::Recursive).ok());
    dir.write("watched/sub/a.zip", "x");
    ASSERT_TRUE(collector.wait_for_path(watched / "sub" / "a.zip"));

    fs::create_directories(watched / "new");
    // An inotify watch covers one directory and not its subfolders, so a folder made later needs a
    // watch of its own. Waiting for the folder's event first keeps the steps apart; b.zip then
    // shows that the new folder is watched.
    ASSERT_TRUE(collector.wait_for_path(watched / "new"));
    dir.write("watched/new/b.zip", "x");
    ASSERT_TRUE(collector.wait_for_path(watched / "new" / "b.zip"));

    // After the rename, changes inside must be reported under the new name. If the old path were
    // kept, c.zip would arrive as watched/new/c.zip and the last wait would run into its deadline.
    fs::rename(watched / "new", watched / "moved");
    ASSERT_TRUE(collector.wait_for_path(watched / "moved"));
    dir.write("watched/moved/c.zip", "x");
    EXPECT_TRUE(collector.wait_for_path(watched / "moved" / "c.zip"));
}

TEST_F(DebouncedWatcherTest, ANonRecursiveWatchSeesOnlyDirectEntries) {
    ASSERT_TRUE(watcher->watch(watched, WatchMode::NonRecursive).ok());
    dir.write("watched/sub/deep.txt", "x");
    dir.write("watched/direct.txt", "x");  // written after, so reported after any deep event
    ASSERT_TRUE(collector.wait_for_path(watched / "direct.txt"));
    EXPECT_EQ(BatchCollector::count_batches_with(collector.batches(), watched / "sub" / "deep.txt"),
              0);
}

TEST_F(DebouncedWatcherTest, ABurstOfChangesToOnePathArrivesAsOneBatch) {
    ASSERT_TRUE(watcher->watch(watched, WatchMode::Recursive).ok());
    // Each pass opens, appends to and closes the file, so one path gets twenty rounds of events in
    // quick succession.
    for (int i = 0; i < 20; ++i) {
        std::ofstream out(watched / "growing.zip", std::ios::app);
        out << i;
    }
    // A marker written last: once it has been reported, the batches can be checked for the burst
    // before it.
    dir.write("watched/after.txt", "x");
    ASSERT_TRUE(collector.wait_for_path(watched / "after.txt"));
    const auto batches = collector.batches();
    EXPECT_EQ(BatchCollector::count_batches_with(batches, watched / "growing.zip"), 1);

    // Its events are folded: each kind once in a row, the close after writing as access.
    std::vector<WatchEventKind> kinds;
    // std::get throws if a batch holds watcher errors instead of events, so such a batch fails the
    // test rather than being skipped.
    for (const WatchBatch& batch : batches) {
        for (const WatchEvent& event : std::get<std::vector<WatchEvent>>(batch)) {
            if (event.paths == std::vector<fs::path>{watched / "growing.zip"})
                kinds.push_back(event.kind);
        }
    }
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), WatchEventKind::Create);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), WatchEventKind::Access), kinds.end());
    // Only neighbours must differ. Create, Modify, Access, Modify would pass, while Modify, Modify
    // would not.
    for (std::size_t i = 1; i < kinds.size(); ++i) EXPECT_NE(kinds[i], kinds[i - 1]);
}

TEST_F(DebouncedWatcherTest, RemovalsAreReported) {
    // Written before the watch is set, so the file is already known to the folder when its removal
    // is watched.
    dir.write("watched/sub/old.zip", "x");
    ASSERT_TRUE(watcher->watch(watched, WatchMode::Recursive).ok());
    fs::remove(watched / "sub" / "old.zip");
    // The condition is checked again after each batch, under the collector's lock, so it must not
    // call batches(), which takes the same lock.
    ASSERT_TRUE(collector.wait_for([&](const auto& batches) {
        for (const WatchBatch& batch : batches) {
            for (const WatchEvent& event : std::get<std::vector<WatchEvent>>(batch)) {
                if (event.kind == WatchEventKind::Remove &&
                    event.paths == std::vector<fs::path>{watched / "sub" / "old.zip"})
                    return true;
            }
        }
        return false;
    }));
}

TEST_F(DebouncedWatcherTest, AFolderThatCannotBeWatchedIsAnError) {
    // Both a path that does not exist and a plain file are refused, the second even without
    // recursion.
    EXPECT_FALSE(watcher->watch(dir / "missing", WatchMode::Recursive).ok());
    dir.write("a-file", "x");
    EXPECT_FALSE(watcher->watch(dir / "a-file", WatchMode::NonRecursive).ok());
}

TEST_F(DebouncedWatcherTest, NoBatchArrivesOnceTheWatcherIsGone) {
    ASSERT_TRUE(watcher->watch(watched, WatchMode::Recursive).ok());
    dir.write("watched/first.txt", "x");
    ASSERT_TRUE(collector.wait_for_path(watched / "first.txt"));
    watcher.reset();
    // Counted after the reset, because a batch could still arrive until the watcher is gone.
    const std::size_t seen = collector.batches().size();
    dir.write("watched/second.txt", "x");
    // With the thread joined nothing can call the handler any more; a new watcher proves that
    // the event itself was delivered by the system.
    BatchCollector other;
    // Declared after `other`, so this watcher is destroyed before the collector its handler writes
    // to.
    auto again = DebouncedWatcher::start(600ms, 150ms, other.handler());
    ASSERT_TRUE(again.ok());
    ASSERT_TRUE((*again)->watch(watched, WatchMode::Recursive).ok());
    dir.write("watched/third.txt", "x");
    ASSERT_TRUE(other.wait_for_path(watched / "third.txt"));
    EXPECT_EQ(collector.batches().size(), seen);
}

}  // namespace
}  // namespace tovrin::app
