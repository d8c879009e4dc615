/*
 * Walks a small tree with FolderWalk and checks which entries come out and in what order. walk_all
 * drains a walk into paths relative to the root, and sorted makes such a list comparable where the
 * order on disk is not fixed. The tree holds a link to a folder outside it and one back to its own
 * root, so a walk that followed links would show foreign entries or go round in circles.
 */
#include <algorithm>
#include <string>
#include <vector>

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
using testing::TempDir;

std::vector<fs::path> walk_all(const fs::path& root) {
    std::vector<fs::path> seen;
    FolderWalk walk(root);
    // An empty result ends the walk. A root that is missing, empty or a plain file gives it on the
    // first call, so the list stays empty.
    while (auto entry = walk.next_walk_entry())
        seen.push_back(entry->path().lexically_relative(root));
    return seen;
}

// Directory listings have no fixed order, so both sides of a comparison need one that does not
// depend on the file system.
std::vector<fs::path> sorted(std::vector<fs::path> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

class FolderWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.write("root/a/x.txt", "");
        dir_.write("root/a/b/y.txt", "");
        dir_.write("root/a/b/c/z.txt", "");
        dir_.write("root/top.txt", "");
        dir_.write("root/d/w.txt", "");
        dir_.write("outside/hidden.txt", "");
        fs::create_directory_symlink(dir_ / "outside", dir_ / "root" / "link");
        fs::create_directory_symlink(dir_ / "root", dir_ / "root" / "a" / "loop");
        root_ = dir_ / "root";
    }

    TempDir dir_;
    fs::path root_;
};

TEST_F(FolderWalkTest, VisitsEveryEntryOnceWithoutFollowingLinks) {
    const std::vector<fs::path> expected = {"a",         "a/b",    "a/b/c",   "a/b/c/z.txt",
                                            "a/b/y.txt", "a/loop", "a/x.txt", "d",
                                            "d/w.txt",   "link",   "top.txt"};
    EXPECT_EQ(sorted(walk_all(root_)), expected);
}

TEST_F(FolderWalkTest, WalksEachFolderWhereItIsMetInListingOrder) {
    const auto seen = walk_all(root_);
    // Everything below a folder comes right after the folder's own entry.
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // symlink_status keeps links to folders out of this check, since nothing is walked below
        // them.
        if (!fs::is_directory(fs::symlink_status(root_ / seen[i]))) continue;
        // The slash keeps a sibling that merely starts with the same letters from counting as a
        // child: "a/" matches "a/b" but not "ab".
        const std::string prefix = seen[i].string() + "/";
        std::size_t j = i + 1;
        while (j < seen.size() && seen[j].string().rfind(prefix, 0) == 0) ++j;
        // The loop above leaves j at the first entry outside the folder. A later entry with the
        // prefix would mean that its contents were split up.
        for (std::size_t k = j; k < seen.size(); ++k)
            EXPECT_NE(seen[k].string().rfind(prefix, 0), 0u) << seen[k] << " after " << seen[i];
    }
    // The top level comes in the order the folder lists it.
    std::vector<fs::path> listing, top_level;
    for (const auto& entry : fs::directory_iterator(root_))
        listing.push_back(entry.path().filename());
    for (const auto& path : seen)
        if (path.parent_path().empty()) top_level.push_back(path);
    EXPECT_EQ(top_level, listing);
}

TEST_F(FolderWalkTest, UnlistableFolderIsSkippedAndTheWalkGoesOn) {
    const auto locked = root_ / "a" / "b";
    // The locked folder a/b is still reported; only its contents are absent, and its siblings
    // follow as usual.
    const std::vector<fs::path> expected = {"a", "a/b",     "a/loop", "a/x.txt",
                                            "d", "d/w.txt", "link",   "top.txt"};
    testing::hand_tree_to_unprivileged_user(dir_.path());
    EXPECT_EQ(testing::run_unprivileged([&]() -> std::string {
                  if (::chmod(locked.c_str(), 0) != 0) return "chmod failed";
                  // This makes sure that mode 000 really blocks listing for this user. Otherwise
                  // the walk would rightly see more, and the failure would point at the wrong
                  // cause.
                  const int probe = ::open(locked.c_str(), O_RDONLY | O_DIRECTORY);
                  if (probe >= 0) {
                      ::close(probe);
                      return "chmod 000 still lists";
                  }
                  const auto walked = sorted(walk_all(root_));
                  ::chmod(locked.c_str(), 0755);
                  return walked == expected ? std::string() : "walked another tree";
              }),
              "");
}

TEST(FolderWalk, MissingOrEmptyRootHasNoEntries) {
    TempDir dir;
    EXPECT_TRUE(walk_all(dir / "missing").empty());
    EXPECT_TRUE(walk_all(dir.path()).empty());
    EXPECT_TRUE(walk_all(dir.write("file.txt", "")).empty());
}

}  // namespace
}  // namespace tovrin
