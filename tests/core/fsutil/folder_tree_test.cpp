/*
 * Builds one source tree per test in a temporary folder and runs copy_folder_tree and remove_path
 * on it, then compares what is on disk with what should be there. The tree mixes files, nested
 * folders, an empty folder and four kinds of link, so one fixture serves both functions.
 * Permission failures are provoked inside run_unprivileged, where the lambda hands back a text and
 * the EXPECT outside compares it. Failure tests check the path stored in the error as well as its
 * kind.
 */
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/fsutil.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::hand_tree_to_unprivileged_user;
using testing::read_file;
using testing::run_unprivileged;
using testing::TempDir;

class FolderTreeTest : public ::testing::Test {
protected:
    // source/ with nested folders, links to a file and to folders inside and outside the tree.
    void SetUp() override {
        dir_.write("source/top.txt", "top");
        dir_.write("source/sub/inner.txt", "inner");
        // The length is passed because the text starts with a zero byte; built from the bare
        // literal, the string would be empty.
        dir_.write("source/sub/deeper/deep.bin", std::string("\0\1\2", 3));
        fs::create_directories(dir_ / "source" / "empty");
        dir_.write("outside/keep.txt", "must survive");
        fs::create_directory_symlink(dir_ / "outside", dir_ / "source" / "outside_link");
        // This link leads back into the tree itself, so following it would copy sub a second time
        // under another name.
        fs::create_directory_symlink(dir_ / "source" / "sub", dir_ / "source" / "sub_link");
        fs::create_symlink(dir_ / "outside" / "keep.txt", dir_ / "source" / "file_link");
        // Nothing creates "nowhere", so this link has no target and fs::exists on it answers
        // false.
        fs::create_symlink(dir_ / "nowhere", dir_ / "source" / "dangling_link");
    }

    TempDir dir_;
};

TEST_F(FolderTreeTest, CopySkipsLinksAndCopiesEverythingElse) {
    // Neither "new" nor "parents" exists yet, so the copy has to create the missing parents too.
    const auto target = dir_ / "new" / "parents" / "target";
    ASSERT_TRUE(copy_folder_tree(dir_ / "source", target).ok());

    EXPECT_EQ(read_file(target / "top.txt"), "top");
    EXPECT_EQ(read_file(target / "sub" / "inner.txt"), "inner");
    EXPECT_EQ(read_file(target / "sub" / "deeper" / "deep.bin"), std::string("\0\1\2", 3));
    EXPECT_TRUE(fs::is_directory(target / "empty"));
    // symlink_status looks at the link itself. A plain fs::exists would follow it and answer false
    // for a copied dangling_link, hiding the mistake.
    for (const char* link : {"outside_link", "sub_link", "file_link", "dangling_link"})
        EXPECT_FALSE(fs::exists(fs::symlink_status(target / link))) << link;
}

TEST_F(FolderTreeTest, CopyIntoAnExistingFolderReplacesFiles) {
    const auto target = dir_ / "target";
    // The old text has 16 bytes and the new one 3, so an overwrite that did not shorten the file
    // would leave a visible tail.
    dir_.write("target/top.txt", "stale and longer");
    dir_.write("target/other.txt", "unrelated");
    ASSERT_TRUE(copy_folder_tree(dir_ / "source", target).ok());
    EXPECT_EQ(read_file(target / "top.txt"), "top");
    EXPECT_EQ(read_file(target / "other.txt"), "unrelated");
}

TEST_F(FolderTreeTest, CopyErrorsNameTheFailingPath) {
    const auto missing = dir_ / "missing";
    auto copied = copy_folder_tree(missing, dir_ / "target");
    ASSERT_FALSE(copied.ok());
    EXPECT_EQ(copied.error().io_kind(), IoKind::NotFound);
    EXPECT_EQ(std::get<CoreError::Io>(copied.error().detail).path, missing);

    // No folder can be made below a regular file, so this time the error names the target and not
    // the source.
    const auto blocked = dir_ / "source" / "top.txt" / "target";  // parent is a file
    copied = copy_folder_tree(dir_ / "source" / "sub", blocked);
    ASSERT_FALSE(copied.ok());
    EXPECT_EQ(std::get<CoreError::Io>(copied.error().detail).path, blocked);
}

TEST_F(FolderTreeTest, UnreadableFileStopsTheCopyNamingTheSourceFile) {
    const auto locked = dir_ / "source" / "sub" / "inner.txt";
    hand_tree_to_unprivileged_user(dir_.path());
    // The lambda returns a text for each outcome instead of asserting, so any step that goes wrong
    // shows up in the comparison with the expected message.
    EXPECT_EQ(run_unprivileged([&]() -> std::string {
                  if (::chmod(locked.c_str(), 0) != 0) return "chmod failed";
                  const auto copied = copy_folder_tree(dir_ / "source", dir_ / "target");
                  if (copied.ok()) return "the copy succeeded";
                  if (copied.error().io_kind() != IoKind::PermissionDenied)
                      return "another kind: " + copied.error().text();
                  return copied.error().text();
              }),
              "I/O error at " + locked.string() + ": Permission denied (os error 13)");
}

TEST_F(FolderTreeTest, RemoveDeletesTheTreeButNothingBehindItsLinks) {
    ASSERT_TRUE(remove_path(dir_ / "source").ok());
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "source")));
    // outside_link and file_link both lead here, so a removal that went through either of them
    // would have lost this file.
    EXPECT_EQ(read_file(dir_ / "outside" / "keep.txt"), "must survive");
}

TEST_F(FolderTreeTest, RemoveOfALinkRemovesOnlyTheLink) {
    ASSERT_TRUE(remove_path(dir_ / "source" / "outside_link").ok());
    ASSERT_TRUE(remove_path(dir_ / "source" / "file_link").ok());
    ASSERT_TRUE(remove_path(dir_ / "source" / "dangling_link").ok());
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "source" / "outside_link")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "source" / "file_link")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "source" / "dangling_link")));
    EXPECT_EQ(read_file(dir_ / "outside" / "keep.txt"), "must survive");
}

TEST_F(FolderTreeTest, RemoveOfFilesFoldersAndMissingPaths) {
    ASSERT_TRUE(remove_path(dir_ / "source" / "top.txt").ok());
    EXPECT_FALSE(fs::exists(dir_ / "source" / "top.txt"));
    // The trailing slash is part of the test: the folder must go in this spelling too.
    ASSERT_TRUE(remove_path((dir_ / "source" / "sub").string() + "/").ok());
    EXPECT_FALSE(fs::exists(dir_ / "source" / "sub"));
    // Removing what is not there counts as success, even when the parent is missing as well.
    EXPECT_TRUE(remove_path(dir_ / "missing").ok());
    EXPECT_TRUE(remove_path(dir_ / "missing" / "deeper").ok());
}

TEST_F(FolderTreeTest, RemoveFailureNamesTheEntryThatStayed) {
    const auto locked_folder = dir_ / "source" / "sub" / "deeper";
    hand_tree_to_unprivileged_user(dir_.path());
    EXPECT_EQ(run_unprivileged([&]() -> std::string {
                  // Without write permission the folder can still be listed, but its entries
                  // cannot be unlinked. The removal therefore fails at deep.bin, not at the
                  // folder.
                  if (::chmod(locked_folder.c_str(), 0555) != 0) return "chmod failed";
                  // The mode is put back right after the call, ahead of the returns below, so the
                  // folder is writable again whatever the outcome.
                  const auto removed = remove_path(dir_ / "source");
                  ::chmod(locked_folder.c_str(), 0755);
                  if (removed.ok()) return "the removal succeeded";
                  if (removed.error().io_kind() != IoKind::PermissionDenied)
                      return "another kind: " + removed.error().text();
                  return std::get<CoreError::Io>(removed.error().detail).path.string();
              }),
              (locked_folder / "deep.bin").string());
    EXPECT_EQ(read_file(locked_folder / "deep.bin"), std::string("\0\1\2", 3));
}

}  // namespace
}  // namespace tovrin
