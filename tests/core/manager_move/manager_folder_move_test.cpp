// Moving the manager folder on a real file tree: where the new folder goes, the refusals (which
// change nothing on disk, also when the chosen parent reaches the old folder through a link),
// the copy, the pointer files and the removal of the old folder.
#include "core/manager_move/manager_folder_move.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "core/platform/manager_dir.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::read_file;

// Runs moves on a private tree under root_. folders_ describes an invented Linux user, so the
// default manager folder and both pointer files land there and not in a real home. A test usually
// fills an old folder, calls move() or refusal() and then reads the disk, since the result alone
// does not show what was copied, which pointer was written or what was removed. Some tests change
// folders_ first, and the path helpers and move() follow its current value.
class ManagerFolderMoveTest : public ::testing::Test {
protected:
    ManagerFolderMoveTest() {
        folders_.home = root_ / "home";
        folders_.roaming_app_data = root_ / "home" / ".config";
        folders_.local_app_data = root_ / "home" / ".local" / "share";
        folders_.exe_dir = root_ / "exe";
        folders_.os = Os::Linux;
        // Only the two folders that hold pointer files are made here. The default manager folder
        // does not exist until a test fills it, and the test of a missing old folder depends on
        // that.
        fs::create_directories(*folders_.roaming_app_data);
        fs::create_directories(*folders_.exe_dir);
    }

    fs::path default_folder() const { return default_manager_dir(folders_); }
    // Dereferences the optional, so it must not be called once a test has reset roaming_app_data.
    fs::path pointer() const { return *folders_.roaming_app_data / "tovrin-folder.txt"; }
    fs::path custom_pointer() const { return *folders_.exe_dir / "CustomConfigFolder.txt"; }

    // A manager folder with a settings file and a nested cache file.
    void fill(const fs::path& folder) const {
        // Makes the missing parents as well, and has to come first: an ofstream creates a file but
        // never its folder. The nested file shows whether a copy goes below the top level.
        fs::create_directories(folder / "Temp Cache");
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a move reads it.
        std::ofstream(folder / "tovrin3-settings.json") << "{}";
        std::ofstream(folder / "Temp Cache" / "entry.json") << "cached";
    }

    Result<ManagerFolderMove> move(const fs::path& old_folder, const fs::path& new_folder) const {
        return move_manager_folder_task(old_folder, new_folder, folders_);
    }

    // The refusal text of a move, framed as the core error shows it.
    std::string refusal(const fs::path& old_folder, const fs::path& new_folder) const {
        const auto moved = move(old_folder, new_folder);
        // A move that went through yields a word no refusal uses, so the caller's comparison fails
        // readably and error() is not asked of a success.
        if (moved.ok()) return "moved";
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile
        // in a function returning a string.
        EXPECT_EQ(moved.error().io_kind(), IoKind::InvalidInput);
        return moved.error().text();
    }

    testing::TempDir root_;
    PlatformFolders folders_;
};

// A missing parent and one of blanks alone both choose the default folder. Any other parent is
// trimmed and gets the manager's own folder name appended, so "  /games " becomes /games/tovrin.
TEST_F(ManagerFolderMoveTest, TheNewFolderIsNamedLikeTheManagersOwnInsideTheParent) {
    EXPECT_EQ(chosen_manager_folder(std::nullopt, folders_), default_folder());
    EXPECT_EQ(chosen_manager_folder("  \t", folders_), default_folder());
    EXPECT_EQ(chosen_manager_folder("  /games ", folders_), fs::path("/games/tovrin"));
    folders_.os = Os::Windows;
    // The expected path is joined with the host's own separator. On a Linux host "E:\Games" is a
    // single component, and the comparison still holds.
    EXPECT_EQ(chosen_manager_folder("E:\\Games", folders_), fs::path("E:\\Games") / "Tovrin");
}

// The relation is strict: a folder does not lie inside itself, and a trailing slash on either side
// makes no difference.
TEST(ManagerFolderInside, ComparesWholeComponents) {
    EXPECT_TRUE(lies_inside("/a/b", "/a", Os::Linux));
    EXPECT_TRUE(lies_inside("/a/b/", "/a/", Os::Linux));
    EXPECT_TRUE(lies_inside("/a", "/", Os::Linux));
    EXPECT_FALSE(lies_inside("/a", "/a", Os::Linux));
    // "/ab" begins with the text "/a", but its first component is "ab", so a plain prefix
    // comparison would give the wrong answer here.
    EXPECT_FALSE(lies_inside("/ab", "/a", Os::Linux));
    EXPECT_FALSE(lies_inside("/A/b", "/a", Os::Linux));
    // By the Windows rules letter case is ignored and both slashes separate, which leaves exactly
    // one component more than the parent has.
    EXPECT_TRUE(lies_inside("D:\\Data\\Tovrin\\Tovrin", "d:/Data/Tovrin", Os::Windows));
}

TEST_F(ManagerFolderMoveTest, RefusalsChangeNothingOnDisk) {
    // The name is doubled on purpose: the parent data/tovrin is then itself a possible new folder,
    // one that contains the old one.
    const fs::path old_folder = root_ / "data" / "tovrin" / "tovrin";
    fill(old_folder);
    fs::create_directory_symlink(old_folder, root_ / "into-old");
    struct Case {
        fs::path new_folder;
        std::string_view text;
    };
    // The first two rows spell the old folder differently, with a trailing slash and with a "."
    // component. In the "not-yet" row the end of the path does not exist, so the link must be
    // followed in the part that does.
    const Case cases[] = {
        {old_folder.string() + "/", already_manager_folder_text},
        {root_ / "data" / "tovrin" / "." / "tovrin", already_manager_folder_text},
        {old_folder / "tovrin", inside_manager_folder_text},
        // The parent reaches the old folder through a link: the copy would never end.
        {root_ / "into-old" / "tovrin", inside_manager_folder_text},
        {root_ / "into-old" / "not-yet" / "tovrin", inside_manager_folder_text},
        {root_ / "data" / "tovrin", contains_manager_folder_text},
    };
    for (const Case& c : cases) {
        // The message names the folder as it was asked for, not the place a link leads to.
        EXPECT_EQ(refusal(old_folder, c.new_folder),
                  "I/O error at " + c.new_folder.string() + ": " + std::string(c.text));
    }
    EXPECT_FALSE(fs::exists(pointer()));
    // into-old points at the old folder, so a target created before the refusal would turn up in
    // here.
    EXPECT_FALSE(fs::exists(old_folder / "tovrin"));
    EXPECT_FALSE(fs::exists(old_folder / "not-yet"));
    EXPECT_EQ(read_file(old_folder / "Temp Cache" / "entry.json"), "cached");
}

// The link stands for the parent, so the two paths share no text below root_ except the last name.
// Only a comparison of the real locations finds them equal.
TEST_F(ManagerFolderMoveTest, TheOldFolderReachedThroughALinkIsTheSameFolder) {
    fill(default_folder());
    fs::create_directory_symlink(default_folder().parent_path(), root_ / "share-link");
    const fs::path through_link = root_ / "share-link" / "tovrin";
    EXPECT_EQ(refusal(default_folder(), through_link),
              "I/O error at " + through_link.string() + ": That is already the manager folder.");
}

TEST_F(ManagerFolderMoveTest, WithoutAPlaceForThePointerNothingMoves) {
    folders_.roaming_app_data.reset();
    folders_.home.reset();
    // Filled after the resets, so that default_folder() is worked out from the same folders_ the
    // move sees.
    fill(default_folder());
    const fs::path target = root_ / "games" / "tovrin";
    EXPECT_EQ(refusal(default_folder(), target),
              "I/O error at " + target.string() + ": The manager's own folder is unknown.");
    // The refusal has to come before the copy: a copy that no pointer names would not be found
    // again.
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(ManagerFolderMoveTest, AwayFromTheDefaultFolderAndBack) {
    fill(default_folder());
    const fs::path games = root_ / "games" / "tovrin";

    const auto away = move(default_folder(), games);
    // The message after << is evaluated only when the assertion fails, so error() is not called on
    // a successful move. The fatal form also guards the -> accesses that follow.
    ASSERT_TRUE(away.ok()) << away.error().text();
    EXPECT_EQ(away->folder, games.string());
    EXPECT_FALSE(away->old_folder_left);
    EXPECT_EQ(read_file(games / "Temp Cache" / "entry.json"), "cached");
    // The pointer holds the bare path, with no line break after it.
    EXPECT_EQ(read_file(pointer()), games.string());
    EXPECT_FALSE(fs::exists(default_folder()));
    // Closes the loop: the lookup of the manager folder reads the pointer just written and arrives
    // at the new place.
    EXPECT_EQ(resolve_manager_dir(folders_).path, games);

    // Passing no parent selects the default folder, so this is the way back a user takes without
    // typing a path.
    const auto back = move(games, chosen_manager_folder(std::nullopt, folders_));
    ASSERT_TRUE(back.ok()) << back.error().text();
    EXPECT_EQ(back->folder, default_folder().string());
    EXPECT_FALSE(back->old_folder_left);
    EXPECT_EQ(read_file(default_folder() / "tovrin3-settings.json"), "{}");
    EXPECT_FALSE(fs::exists(pointer())) << "the default folder needs no pointer";
    EXPECT_FALSE(fs::exists(games));
}

// The old folder is called MyManager, not the manager's own name, so it may be a folder the user
// keeps for other things too. The copy is made and the pointers change, but the old files stay and
// old_folder_left reports it.
TEST_F(ManagerFolderMoveTest, AFolderTheManagerDidNotNameIsKept) {
    const fs::path mine = root_ / "MyManager";
    fill(mine);
    std::ofstream(custom_pointer()) << mine.string();
    const fs::path games = root_ / "games" / "tovrin";

    const auto moved = move(mine, games);
    ASSERT_TRUE(moved.ok()) << moved.error().text();
    EXPECT_TRUE(moved->old_folder_left);
    EXPECT_TRUE(fs::exists(mine / "tovrin3-settings.json"));
    // The custom pointer still named the old folder, so it has to go. From here on the pointer in
    // the roaming folder names the new place.
    EXPECT_FALSE(fs::exists(custom_pointer()));
    EXPECT_EQ(read_file(pointer()), games.string());
}

TEST_F(ManagerFolderMoveTest, AStaleCustomPointerThatStaysMakesThePointerNameTheDefault) {
    const fs::path games = root_ / "games" / "tovrin";
    fill(games);
    // A folder of that name cannot be removed as a file, and is no pointer either.
    fs::create_directories(custom_pointer() / "stuck");

    // The child folder matters: std::filesystem::remove deletes an empty directory as readily as a
    // file, but fails on one that holds something.
    const auto moved = move(games, default_folder());
    ASSERT_TRUE(moved.ok()) << moved.error().text();
    // A move to the default folder normally ends without a pointer, as in the round trip above.
    // Here it is written with the default path, because the custom one could not be cleared away.
    EXPECT_EQ(read_file(pointer()), default_folder().string());
    EXPECT_FALSE(fs::exists(games));
}

// The copy merges into an existing folder: a file of the same name is replaced by the old folder's
// version, and a file only the new folder has is left alone.
TEST_F(ManagerFolderMoveTest, CopiesOverWhatTheNewFolderHolds) {
    fill(default_folder());
    const fs::path games = root_ / "games" / "tovrin";
    fs::create_directories(games / "Temp Cache");
    std::ofstream(games / "Temp Cache" / "entry.json") << "older";
    std::ofstream(games / "notes.txt") << "kept";

    ASSERT_TRUE(move(default_folder(), games).ok());
    EXPECT_EQ(read_file(games / "Temp Cache" / "entry.json"), "cached");
    EXPECT_EQ(read_file(games / "notes.txt"), "kept");
}

// The default folder is never filled here, so there is nothing to copy. The move still succeeds,
// creates the target and points to it.
TEST_F(ManagerFolderMoveTest, AnOldFolderThatDoesNotExistGivesAnEmptyNewOne) {
    const fs::path games = root_ / "games" / "tovrin";
    const auto moved = move(default_folder(), games);
    ASSERT_TRUE(moved.ok()) << moved.error().text();
    EXPECT_FALSE(moved->old_folder_left);
    EXPECT_TRUE(fs::is_directory(games));
    EXPECT_TRUE(fs::is_empty(games));
    EXPECT_EQ(read_file(pointer()), games.string());
}

TEST_F(ManagerFolderMoveTest, AFailedCopyChangesNoPointer) {
    fill(default_folder());
    // A regular file takes the place of the parent folder, so the target folder cannot be created
    // below it.
    const fs::path blocked = root_ / "games";
    std::ofstream(blocked) << "a file where the parent folder would be";

    const auto moved = move(default_folder(), blocked / "tovrin");
    ASSERT_FALSE(moved.ok());
    // Shows the order the move must keep: copy first, then pointers, then removal. With the
    // pointer written earlier, the manager would look in a folder that was never filled.
    EXPECT_FALSE(fs::exists(pointer()));
    EXPECT_TRUE(fs::exists(default_folder() / "tovrin3-settings.json"));
}

}  // namespace
}  // namespace tovrin
