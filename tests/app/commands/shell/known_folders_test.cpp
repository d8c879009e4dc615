// Where the known folders lie for an environment, and which log file counts as the newest.
#include "app/commands/shell/known_folders.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tovrin::app {
namespace {

namespace fs = std::filesystem;

// Checks how an already detected environment is turned into folder paths, and which file in a log
// folder counts as the newest. The first tests build an environment in memory from the helper
// here, whose flags leave the data or game folder unset, and compare the returned path, flags or
// error text. Those paths need not exist on disk. The log tests work on real files in a temporary
// folder, because the choice depends on their names and write times.
DetectedEnvironment environment_with(bool data_known, bool game_known) {
    DetectedEnvironment environment;
    environment.manager_dir =
        DetectedPath{"/home/p/.local/share/tovrin", PathSource::Default, true};
    if (data_known) environment.data_dir = DetectedPath{"/home/p/VSData", PathSource::Detected};
    if (game_known) environment.game_dir = DetectedPath{"/opt/vs", PathSource::Detected, true};
    return environment;
}

struct PlaceCase {
    KnownFolder folder;
    const char* path;  // nullptr: not known while the data or game folder is absent
    bool created;
    bool newest_log;
};

// The two flags tell the caller what to do with the path. In this table the folders to be created
// when missing lie under the manager folder, while the data and game folders and what lies in them
// must already exist. AppLogs and AppLogFile share one path and differ in their flags.
TEST(KnownFolders, EachFolderLiesInTheManagerDataOrGameFolder) {
    const PlaceCase cases[] = {
        {KnownFolder::Manager, "/home/p/.local/share/tovrin", false, false},
        {KnownFolder::Data, "/home/p/VSData", false, false},
        {KnownFolder::Game, "/opt/vs", false, false},
        {KnownFolder::Mods, "/home/p/VSData/Mods", false, false},
        {KnownFolder::Logs, "/home/p/VSData/Logs", false, false},
        {KnownFolder::Modlists, "/home/p/.local/share/tovrin/Modlists", true, false},
        {KnownFolder::ModConfig, "/home/p/VSData/ModConfig", false, false},
        {KnownFolder::DataBackups, "/home/p/.local/share/tovrin/Data Folder Backups", true, false},
        {KnownFolder::Saves, "/home/p/VSData/Saves", false, false},
        {KnownFolder::WorldBackups, "/home/p/.local/share/tovrin/World Backups", true, false},
        {KnownFolder::AppLogs, "/home/p/.local/share/tovrin/Logs", true, false},
        {KnownFolder::AppLogFile, "/home/p/.local/share/tovrin/Logs", false, true},
    };
    const DetectedEnvironment environment = environment_with(true, true);
    for (const auto& c : cases) {
        const auto place = known_folder_place(c.folder, environment);
        ASSERT_TRUE(place.ok()) << c.path;
        EXPECT_EQ(place->path, fs::path(c.path));
        EXPECT_EQ(place->create_when_missing, c.created) << c.path;
        EXPECT_EQ(place->newest_log_file, c.newest_log) << c.path;
    }
}

TEST(KnownFolders, FoldersOfAnAbsentDataOrGameFolderAreNotFoundYet) {
    const KnownFolder of_data[] = {KnownFolder::Data, KnownFolder::Mods, KnownFolder::Logs,
                                   KnownFolder::ModConfig, KnownFolder::Saves};
    // These five are derived from the data folder, so with it unset they fail even though the game
    // folder is known. The reverse case follows for the game folder.
    for (const KnownFolder folder : of_data) {
        const auto place = known_folder_place(folder, environment_with(false, true));
        ASSERT_FALSE(place.ok());
        EXPECT_EQ(place.error(), "That folder hasn't been found yet.");
    }
    const auto game = known_folder_place(KnownFolder::Game, environment_with(true, false));
    ASSERT_FALSE(game.ok());
    EXPECT_EQ(game.error(), "That folder hasn't been found yet.");

    // The manager's own folders are always known.
    EXPECT_TRUE(known_folder_place(KnownFolder::WorldBackups, environment_with(false, false)).ok());
    EXPECT_TRUE(known_folder_place(KnownFolder::Manager, environment_with(false, false)).ok());
}

TEST(KnownFolders, TheDataBackupFolderIsTheTrimmedSettingWhenItIsNotBlank) {
    DetectedEnvironment environment = environment_with(true, true);
    const fs::path fallback = "/home/p/.local/share/tovrin/Data Folder Backups";
    EXPECT_EQ(data_backups_folder(environment), fallback);
    // A setting of nothing but spaces and tabs counts as unset, so the fallback below the manager
    // folder still applies.
    environment.settings.data_backup_location = " \t ";
    EXPECT_EQ(data_backups_folder(environment), fallback);
    environment.settings.data_backup_location = "  /mnt/backups  ";
    EXPECT_EQ(data_backups_folder(environment), fs::path("/mnt/backups"));
    // The general lookup must follow the same setting, or the folder that opens would differ from
    // the one backups are configured for.
    EXPECT_EQ(known_folder_place(KnownFolder::DataBackups, environment)->path, "/mnt/backups");
}

class NewestLogFile : public ::testing::Test {
protected:
    // A file in the log folder written `minutes_ago`.
    void add(const std::string& name, int minutes_ago) {
        const fs::path path = logs_.write(name, "line\n");
        // Write times are set explicitly, since files created in quick succession could otherwise
        // get times whose order the test can't rely on.
        fs::last_write_time(path, now_ - std::chrono::minutes(minutes_ago));
    }

    tovrin::testing::TempDir logs_;
    // Taken once per test, so two files added with the same number of minutes get exactly the same
    // time.
    const fs::file_time_type now_ = fs::file_time_type::clock::now();
};

TEST_F(NewestLogFile, TheFileWrittenLastWinsWhateverItsNameSays) {
    add("tovrin.2024-05-02.log", 60);
    add("tovrin.2024-05-01.log", 5);  // the older date, written last
    add("tovrin-notes.txt", 1);       // a text file of that prefix never counts
    add("other.log", 0);
    EXPECT_EQ(newest_manager_log_file(logs_.path()), logs_ / "tovrin.2024-05-01.log");
}

TEST_F(NewestLogFile, NoneWithoutAManagerLogFileOrAFolder) {
    add("tovrin-notes.txt", 1);
    // The prefix alone is not enough: this name goes on after ".log" and is passed over.
    add("tovrin.log.bak", 1);
    EXPECT_EQ(newest_manager_log_file(logs_.path()), std::nullopt);
    EXPECT_EQ(newest_manager_log_file(logs_ / "missing"), std::nullopt);
}

TEST_F(NewestLogFile, OfFilesWrittenAtTheSameInstantTheOneListedLaterWins) {
    add("tovrin.a.log", 3);
    add("tovrin.b.log", 3);
    add("tovrin.c.log", 3);
    std::optional<fs::path> listed_last;
    // The listing order is up to the file system, so the expected file is found by walking the
    // folder rather than assumed to be "tovrin.c.log".
    for (const auto& entry : fs::directory_iterator(logs_.path())) listed_last = entry.path();
    EXPECT_EQ(newest_manager_log_file(logs_.path()), listed_last);
}

}  // namespace
}  // namespace tovrin::app
