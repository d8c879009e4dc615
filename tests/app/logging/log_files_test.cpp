/*
 * Log file names and the removal of old log files are checked against real files in a temporary
 * folder. Each pruning test sets up the folder, calls prune_log_files with the name of the file to
 * be opened next, and looks at what is left. That file need not exist yet, but it takes up one of
 * the places kept. Messages about failures go to a descriptor the tests capture, so silence can be
 * checked as well.
 */
#include "app/logging/log_files.h"

#include <gtest/gtest.h>

#include "logging_test_support.h"

namespace tovrin::log {
namespace {

namespace fs = std::filesystem;
using testing::CapturedOutput;
using testing::log_file_names;
using testing::make_daily_log_files;
using testing::utc_time;
using tovrin::testing::TempDir;

TEST(LogFiles, NamesAndWhatCountsAsALogFile) {
    EXPECT_EQ(log_file_name(utc_time(2025, 3, 1, 23, 59)), "tovrin.2025-03-01.log");
    EXPECT_EQ(log_folder("/m"), fs::path("/m/Logs"));
    // Only the two ends of the name are compared: it has to begin with "tovrin" in lower case and
    // end with "log". Neither a date nor a dot is needed, as "tovrinlog" shows.
    EXPECT_TRUE(is_manager_log_file_name("tovrin.2025-03-01.log"));
    EXPECT_TRUE(is_manager_log_file_name("tovrin-crash.log"));
    EXPECT_TRUE(is_manager_log_file_name("tovrinlog"));
    EXPECT_FALSE(is_manager_log_file_name("tovrin.2025-03-01.txt"));
    EXPECT_FALSE(is_manager_log_file_name("Tovrin.2025-03-01.log"));
    EXPECT_FALSE(is_manager_log_file_name("old-tovrin.log"));
}

class LogPruning : public ::testing::Test {
protected:
    TempDir temp;
    fs::path folder = temp / "Logs";
    CapturedOutput notices{temp / "stderr.txt"};
};

TEST_F(LogPruning, ANewDayKeepsThirteenOldFilesBesideTheOneOpenedNext) {
    // The files run from 1 to 20 January and the next one, for the 21st, does not exist yet. It
    // takes one of the 14 places, so 13 old files stay: skipping the first 7 names leaves 8 to 20
    // January.
    const auto names = make_daily_log_files(folder, utc_time(2025, 1, 1), 20);
    prune_log_files(folder, "tovrin.2025-01-21.log", log_files_kept, notices.fd());
    const std::vector<std::string> newest(names.begin() + 7, names.end());
    EXPECT_EQ(log_file_names(folder), newest);
    EXPECT_EQ(notices.text(), "");
}

TEST_F(LogPruning, ASecondStartOnTheSameDayCountsTodaysFileOnce) {
    // The file opened next is already among the 14. Counting it twice would make 15 and cost the
    // oldest file its place.
    const auto names = make_daily_log_files(folder, utc_time(2025, 1, 1), 14);
    prune_log_files(folder, names.back(), log_files_kept, notices.fd());
    EXPECT_EQ(log_file_names(folder), names);
}

TEST_F(LogPruning, TheFileOpenedNextIsNeverDeletedEvenWhenItLooksOldest) {
    // The oldest of 15 files is the one to be opened, so the other 14 compete for 13 places. The
    // second oldest, names[1], is the one that goes.
    const auto names = make_daily_log_files(folder, utc_time(2025, 1, 1), 15);
    prune_log_files(folder, names.front(), log_files_kept, notices.fd());
    const auto left = log_file_names(folder);
    ASSERT_EQ(left.size(), 14u);
    EXPECT_EQ(left.front(), names.front());
    EXPECT_EQ(std::count(left.begin(), left.end(), names[1]), 0);
}

TEST_F(LogPruning, OnlyRegularFilesWithThePrefixAndSuffixCount) {
    // Thirteen files and the one opened next fill the 14 places exactly. If any of the entries
    // added below were counted, the oldest log would be removed.
    const auto names = make_daily_log_files(folder, utc_time(2025, 1, 1), 13);
    temp.write("Logs/tovrin.2024-12-01.txt", "notes");
    temp.write("Logs/other.log", "other");
    fs::create_directory(folder / "tovrin-folder.log");
    fs::create_symlink(folder / "other.log", folder / "tovrin-link.log");
    prune_log_files(folder, "tovrin.2025-01-14.log", log_files_kept, notices.fd());
    EXPECT_TRUE(fs::exists(folder / names.front()));  // the folder and the link took no place
    EXPECT_TRUE(fs::is_directory(folder / "tovrin-folder.log"));
    EXPECT_TRUE(fs::is_symlink(folder / "tovrin-link.log"));
    EXPECT_TRUE(fs::exists(folder / "tovrin.2024-12-01.txt"));
    EXPECT_TRUE(fs::exists(folder / "other.log"));
}

TEST_F(LogPruning, AMissingFolderIsQuietAndAnUnlistableOneIsReported) {
    // The folder has not been created at this point. There is nothing to prune then, so no message
    // is written.
    prune_log_files(folder, "tovrin.2025-01-01.log", log_files_kept, notices.fd());
    EXPECT_EQ(notices.text(), "");

    // A regular file under the folder's name makes the listing itself fail, which unlike a missing
    // folder has to be reported.
    temp.write("Logs", "a file where the folder should be");
    prune_log_files(folder, "tovrin.2025-01-01.log", log_files_kept, notices.fd());
    EXPECT_EQ(notices.text(),
              "Error reading the log directory/files: Not a directory (os error 20)\n");
}

}  // namespace
}  // namespace tovrin::log
