/*
 * Tests the tidying of a Mods folder after an install was cut short. Set-aside copies return to
 * their own name if it is free and go to the trash if it is not, half-extracted folders are
 * removed, and names that merely look similar are left alone. One test covers the name parsing
 * alone; the fixture tests run the clean-up on real files and compare its messages with what is
 * left on disk.
 */
#include "core/mods/install/leftover_cleanup.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "core/mods/changes/private_trash.h"
#include "support/temp_dir.h"

namespace tovrin::mods {
namespace {

namespace fs = std::filesystem;
using testing::read_file;

TEST(StripNumberedSuffix, TakesOnlyDigitsAfterTheLastMarker) {
    struct Case {
        const char* name;
        // An empty string and std::nullopt mean different things: ".tovrinbackup" has the marker
        // but nothing before it, while "Foo.zip" has no marker at all.
        std::optional<std::string> own;
    };
    // Nothing or only digits may follow the marker, and the last marker decides:
    // "a.tovrinbackup.tovrinbackup3" loses just its final part and keeps the first.
    const Case cases[] = {
        {"Foo.zip.tovrinbackup", "Foo.zip"},
        {"Foo.zip.tovrinbackup2", "Foo.zip"},
        {"Foo.zip.tovrinbackup12", "Foo.zip"},
        {".tovrinbackup", ""},
        {"a.tovrinbackup.tovrinbackup3", "a.tovrinbackup"},
        {"Foo.tovrinbackup.old", std::nullopt},
        {"Foo.tovrinbackupX", std::nullopt},
        {"Foo.zip", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strip_numbered_suffix(c.name, ".tovrinbackup"), c.own) << c.name;
}

class CleanInterruptedInstalls : public ::testing::Test {
protected:
    void SetUp() override {
        // Must run before the clean-up, so that trashed files land where in_private_trash() looks
        // and not in the user's own trash.
        testing::use_private_trash();
        fs::create_directories(mods);
    }
    testing::TempDir dir;
    const fs::path mods = dir / "Mods";
};

TEST_F(CleanInterruptedInstalls, PutsBackASetAsideCopyWhoseNameIsFree) {
    dir.write("Mods/Foo.zip.tovrinbackup", "old");
    dir.write("Mods/Bar.zip.tovrinbackup3", "old bar");
    auto messages = clean_interrupted_installs({mods});
    // The messages follow the order of the directory listing, which is not fixed, so they are
    // sorted before comparing.
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "Put back " + (mods / "Bar.zip").string() + " after an interrupted update",
                  "Put back " + (mods / "Foo.zip").string() + " after an interrupted update",
              }));
    EXPECT_EQ(read_file(mods / "Foo.zip"), "old");
    EXPECT_EQ(read_file(mods / "Bar.zip"), "old bar");
}

// A file under the real name means the new version arrived, so the old copy must not overwrite it.
// It goes to the trash rather than being deleted.
TEST_F(CleanInterruptedInstalls, TrashesASetAsideCopyWhoseNameIsTaken) {
    dir.write("Mods/Foo.zip", "new");
    dir.write("Mods/Foo.zip.tovrinbackup", "old");
    auto messages = clean_interrupted_installs({mods});
    EXPECT_EQ(messages,
              std::vector<std::string>{"Moved the leftover " +
                                       (mods / "Foo.zip.tovrinbackup").string() + " to the trash"});
    EXPECT_EQ(read_file(mods / "Foo.zip"), "new");
    EXPECT_FALSE(fs::exists(mods / "Foo.zip.tovrinbackup"));
    EXPECT_TRUE(testing::in_private_trash("Foo.zip.tovrinbackup"));
}

TEST_F(CleanInterruptedInstalls, NeverPutsBackOverADanglingLink) {
    // fs::exists() follows links and reports false for this one, so a check with it would take the
    // name for free and a rename would replace the link.
    fs::create_symlink(dir / "nowhere", mods / "Foo.zip");
    dir.write("Mods/Foo.zip.tovrinbackup", "old");
    const auto messages = clean_interrupted_installs({mods});
    // The link holds the name, so the copy is not put back over it.
    EXPECT_TRUE(fs::is_symlink(mods / "Foo.zip"));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(CleanInterruptedInstalls, RemovesHalfExtractedFoldersOnly) {
    dir.write("Mods/.Foo.tovrin-extract12/deep/file.txt", "x");
    dir.write("Mods/.Bar.tovrin-extract/file.txt", "x");
    dir.write("Mods/.Baz.tovrin-extract", "a file of that name");
    dir.write("Mods/Qux.tovrin-extract/file.txt", "no leading dot");
    dir.write("Mods/Foo.tovrinbackup.old", "x");
    // Stripping the marker leaves an empty name, so there is nothing to put this file back as.
    dir.write("Mods/.tovrinbackup", "x");
    dir.write("Mods/Foo.tovrinbackupX", "x");
    dir.write("outside/keep.txt", "outside");
    // The name matches a half-extracted folder, but it is a link. Treating it as a folder could
    // delete files outside Mods, which the last check of this test rules out.
    fs::create_directory_symlink(dir / "outside", mods / ".Link.tovrin-extract");

    auto messages = clean_interrupted_installs({mods});
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "Removed the half-extracted " + (mods / ".Bar.tovrin-extract").string(),
                  "Removed the half-extracted " + (mods / ".Foo.tovrin-extract12").string(),
              }));
    EXPECT_FALSE(fs::exists(mods / ".Foo.tovrin-extract12"));
    EXPECT_FALSE(fs::exists(mods / ".Bar.tovrin-extract"));
    // symlink_status looks at the entry itself, so the link is checked and not the folder it
    // points to.
    for (const char* kept : {".Baz.tovrin-extract", "Qux.tovrin-extract", "Foo.tovrinbackup.old",
                             ".tovrinbackup", "Foo.tovrinbackupX", ".Link.tovrin-extract"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(mods / kept))) << kept;
    EXPECT_EQ(read_file(dir / "outside" / "keep.txt"), "outside");
}

TEST_F(CleanInterruptedInstalls, SkipsFoldersThatCannotBeListed) {
    dir.write("Mods/Foo.zip.tovrinbackup", "old");
    // The missing folder comes first to show that it neither stops the run nor adds a message; the
    // single message is for Foo.zip.
    const auto messages = clean_interrupted_installs({dir / "missing", mods});
    EXPECT_EQ(messages.size(), 1u);
}

}  // namespace
}  // namespace tovrin::mods
