// Restores killed midway and finished at the next start, and linked top-level folders (saves kept
// on another disk) through a backup and a restore.
#include <csignal>
#include <functional>
#include <map>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/backups/backup_fixture.h"
#include "core/backups/backup_manifest.h"
#include "core/backups/backup_restore.h"
#include "core/backups/backup_writer.h"
#include "core/backups/restore_aside.h"
#include "support/temp_dir.h"

namespace tovrin::backups {
namespace {

namespace fs = std::filesystem;
using tovrin::testing::TempDir;

// The fixture's data folder with its Saves moved to "other disk/Saves" and linked back.
fs::path linked_saves_folder(const TempDir& temp) {
    const fs::path data = testing::make_data_folder(temp);
    fs::remove(data / "Mods" / "loop");
    fs::create_directories(temp / "other disk");
    fs::rename(data / "Saves", temp / "other disk" / "Saves");
    fs::create_directory_symlink(temp / "other disk" / "Saves", data / "Saves");
    return data;
}

TEST(LinkedFolders, ALinkedSavesIsBackedUpAndKeepsItsLinkThroughARestore) {
    TempDir temp;
    const fs::path data = linked_saves_folder(temp);
    const fs::path backups_dir = temp / "backups";
    auto made = write_data_backup({backups_dir, data, std::nullopt, nullptr, {}});
    ASSERT_TRUE(made.ok()) << made.error().text();
    EXPECT_EQ(made->save_count, 2u) << "the worlds the game sees through the link";
    const auto saves_before = testing::tree(temp / "other disk" / "Saves");

    temp.write("other disk/Saves/world.vcdbs", "played since");
    temp.write("other disk/Saves/new world.vcdbs", "made since");
    ASSERT_TRUE(replace_data_folder(backups_dir, made->id, data, {}).ok());
    EXPECT_TRUE(fs::is_symlink(data / "Saves"));
    EXPECT_EQ(testing::tree(temp / "other disk" / "Saves"), saves_before);
    EXPECT_FALSE(fs::exists(data / kPreviousDataName));
    EXPECT_FALSE(fs::exists(data / kCommittedDataName));
}

// Backups and restores run their copies on the thread pool, and a child forked after the pool
// started would wait for workers it does not have: so this test's parent never uses the pool,
// and every backup and restore runs in a child of its own. Tells whether `work` succeeded, or
// the signal that ended it.
struct ChildEnd {
    bool succeeded = false;
    bool signalled = false;
};

ChildEnd run_in_child(const std::function<bool()>& work) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(work() ? 0 : 1);
    int status = 0;
    if (child == -1 || ::waitpid(child, &status, 0) != child) return {};
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, WIFSIGNALED(status)};
}

// A restore that is killed with SIGKILL when its progress reaches `label`.
bool restore_killed_at(const fs::path& backups_dir, const std::string& id, const fs::path& data,
                       const std::string& label) {
    return run_in_child([&] {
               const BackupProgress die_at = [&](std::uint64_t, std::uint64_t,
                                                 const std::string& at) {
                   if (at == label) ::kill(::getpid(), SIGKILL);
               };
               (void)replace_data_folder(backups_dir, id, data, die_at);
               return true;
           })
        .signalled;
}

TEST(InterruptedRestore, AStartAfterAKillGivesTheOldFolderBackByteForByte) {
    // Killed with the data part half written, with the saves being copied, and with everything
    // written but not yet committed.
    for (const char* label : {"ModConfig/b.json", "Saves/world.vcdbs", "Done"}) {
        SCOPED_TRACE(label);
        TempDir temp;
        const fs::path data = linked_saves_folder(temp);
        const fs::path backups_dir = temp / "backups";
        const fs::path id_file = temp / "backup id";
        ASSERT_TRUE(run_in_child([&] {
                        auto made = write_data_backup({backups_dir, data, std::nullopt, nullptr, {}});
                        if (made) temp.write("backup id", made->id);
                        return made.ok();
                    }).succeeded);
        const std::string id = tovrin::testing::read_file(id_file);
        fs::remove(id_file);
        temp.write("data/Mods/installed since.zip", "new mod");
        temp.write("data/ModConfig/b.json", "changed since");
        temp.write("other disk/Saves/world.vcdbs", "played since");
        const auto data_before = testing::tree(data);
        const auto saves_before = testing::tree(temp / "other disk");

        ASSERT_TRUE(restore_killed_at(backups_dir, id, data, label))
            << "the restore did not reach " << label;
        ASSERT_TRUE(fs::exists(data / kPreviousDataName));
        finish_interrupted_restore(data, backups_dir);
        EXPECT_EQ(testing::tree(data), data_before);
        EXPECT_EQ(testing::tree(temp / "other disk"), saves_before);
        EXPECT_TRUE(run_in_child([&] {
                        return replace_data_folder(backups_dir, id, data, {}).ok();
                    }).succeeded)
            << "nothing blocks the next restore";
    }
}

TEST(InterruptedRestore, SettingAsideHalfDoneIsOnlyMovedBackAndACommitIsFinished) {
    TempDir temp;
    const fs::path data = testing::make_data_folder(temp);
    fs::remove(data / "Mods" / "loop");
    const auto before = testing::tree(data);

    // Killed while moving aside: some entries aside, the rest still in place, no marker.
    fs::create_directory(data / kPreviousDataName);
    fs::rename(data / "Mods", data / kPreviousDataName / "Mods");
    fs::rename(data / "Saves", data / kPreviousDataName / "Saves");
    finish_interrupted_restore(data, temp / "backups");
    EXPECT_EQ(testing::tree(data), before);

    // Killed after the commit: the new content stays, the old goes.
    temp.write(std::string("data/") + std::string(kCommittedDataName) + "/Mods/old.zip", "old");
    finish_interrupted_restore(data, temp / "backups");
    EXPECT_EQ(testing::tree(data), before);
}

}  // namespace
}  // namespace tovrin::backups
