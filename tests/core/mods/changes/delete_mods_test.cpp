/*
 * Checks that deleting a mod moves it to the trash, and that this happens only for items lying
 * directly in a search folder. The fixture installs a zip and a folder mod, passes their records
 * to delete_mods and collects the lines it reports; the last two tests call trash_installed_mod
 * with bare paths. Each test sets up the private trash before anything is deleted, through SetUp
 * or by its own call.
 */
#include "core/mods/changes/delete_mods.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "core/mods/changes/installed_lookup.h"
#include "core/mods/changes/private_trash.h"
#include "core/mods/mod_entry.h"
#include "support/temp_dir.h"

namespace tovrin::mods {
namespace {

namespace fs = std::filesystem;
using testing::in_private_trash;

// Key and source path hold the same text, so a test can pass the key in and look for the path in
// the messages.
InstalledMod mod_at(const fs::path& path, std::string id, std::optional<std::string> version) {
    InstalledMod m;
    m.key = m.sourcePath = path.string();
    m.modId = std::move(id);
    m.version = std::move(version);
    return m;
}

class DeleteMods : public ::testing::Test {
protected:
    void SetUp() override {
        testing::use_private_trash();
        dir.write("Mods/foo.zip", "zip");
        dir.write("Mods/bar/modinfo.json", "{}");
        dir.write("Mods/bar/assets/a.txt", "a");
        installed = {mod_at(mods / "foo.zip", "foo", "1.0"),
                     mod_at(mods / "bar", "bar", std::nullopt)};
    }

    StatusOf<std::string> run(const std::vector<std::string>& keys,
                              const std::vector<fs::path>& search_paths) {
        // The records are passed as they stand and are not refreshed between keys, so a mod
        // already moved is still found in the list.
        return delete_mods(installed, keys, search_paths,
                           [&](const std::string& line) { reports.push_back(line); });
    }

    // Declared before mods, because members are initialised in declaration order and mods is built
    // from this folder.
    testing::TempDir dir;
    const fs::path mods = dir / "Mods";
    std::vector<InstalledMod> installed;
    std::vector<std::string> reports;
};

TEST_F(DeleteMods, MovesZipsAndWholeFoldersToTheTrash) {
    auto deleted = run({installed[0].key, installed[1].key}, {mods});
    ASSERT_TRUE(deleted.ok()) << deleted.error();
    EXPECT_FALSE(fs::exists(mods / "foo.zip"));
    EXPECT_FALSE(fs::exists(mods / "bar"));
    EXPECT_TRUE(in_private_trash("foo.zip"));
    EXPECT_TRUE(in_private_trash("bar"));
    // Looks for a file deep inside the moved folder, to show that its contents went along with it.
    EXPECT_TRUE(fs::exists(testing::use_private_trash() / "files" / "bar" / "assets" / "a.txt"));
    // A mod without a version is reported with "?" in its place.
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "Moved foo 1.0 to the trash (" + installed[0].sourcePath + ")",
                           "Moved bar ? to the trash (" + installed[1].sourcePath + ")",
                       }));
}

TEST_F(DeleteMods, TheFirstFailureStopsAndEarlierMovesStay) {
    // The middle key matches no record. foo was already moved and reported by then, and bar is
    // never reached, which leaves exactly one report.
    auto failed = run({installed[0].key, "/nowhere/x.zip", installed[1].key}, {mods});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "That mod is no longer installed. The list will refresh.");
    EXPECT_FALSE(fs::exists(mods / "foo.zip"));
    EXPECT_TRUE(fs::exists(mods / "bar"));
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(DeleteMods, TheSameKeyTwiceFailsOnTheSecondBecauseTheModIsGone) {
    // The second lookup still finds the record, and the move then fails because the file is gone.
    // That is why the message is the I/O one and not "no longer installed".
    auto failed = run({installed[0].key, installed[0].key}, {mods});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "I/O error at " + installed[0].sourcePath + ": not an installed mod");
}

TEST_F(DeleteMods, SearchPathsMatchComponentByComponent) {
    // The doubled and the trailing slash change the text of the search path but not the folder it
    // names, so a plain string comparison would refuse this mod.
    auto deleted = run({installed[0].key}, {dir.path().string() + "//Mods/"});
    ASSERT_TRUE(deleted.ok()) << deleted.error();
    EXPECT_FALSE(fs::exists(mods / "foo.zip"));
}

// Two names that are one text once their bytes are read as UTF-8 with replacement: each keeps a
// key of its own, and deleting one leaves the other.
TEST_F(DeleteMods, NamesThatAreNotUtf8KeepKeysOfTheirOwn) {
    const fs::path raw = dir.write("Mods/mod\xFF.cs", "raw");
    const fs::path replaced = dir.write("Mods/mod\uFFFD.cs", "replaced");
    // Both records get the same display name, which leaves the path as the only thing that can
    // tell their keys apart.
    installed = {new_mod_record(raw, "mod\uFFFD.cs", ModSourceKind::SourceCode, {}),
                 new_mod_record(replaced, "mod\uFFFD.cs", ModSourceKind::SourceCode, {})};
    ASSERT_NE(installed[0].key, installed[1].key);
    // Each record must lead back to its exact file, raw byte included, or deleting one mod could
    // hit the other.
    EXPECT_EQ(mod_source_path(installed[0]), raw);
    EXPECT_EQ(mod_source_path(installed[1]), replaced);

    auto deleted = run({installed[0].key}, {mods});
    ASSERT_TRUE(deleted.ok()) << deleted.error();
    EXPECT_FALSE(fs::exists(raw));
    EXPECT_EQ(testing::read_file(replaced), "replaced");
}

TEST(TrashInstalledMod, RefusesEverythingThatIsNotAnInstalledMod) {
    testing::use_private_trash();
    testing::TempDir dir;
    const fs::path mods = dir / "Mods";
    dir.write("Mods/sub/inner.zip", "x");
    dir.write("Elsewhere/x.zip", "x");
    dir.write("Mods2/y.zip", "y");
    // The target is never created. The link itself exists, but a check that follows it finds
    // nothing, and such an entry must be refused.
    fs::create_symlink(dir / "gone", mods / "dangling.zip");
    const fs::path refused[] = {
        dir / "Elsewhere" / "x.zip",  // another folder
        mods / "sub" / "inner.zip",   // below a search folder, not in it
        dir / "mods" / "foo.zip",     // letter case counts
        dir / "Mods2" / "y.zip",      // a folder whose name merely starts the same
        mods / "dangling.zip",        // a link whose target is gone
        mods / "missing.zip",
        dir / "Mods" / ".",  // the search folder itself, or its parent
        dir / "Mods" / "..",         dir.path().string() + "/Mods/", dir / "Mods" / "sub" / "..",
    };
    for (const fs::path& path : refused) {
        auto result = trash_installed_mod(path, {mods});
        ASSERT_FALSE(result.ok()) << path;
        // The message repeats the path as it was given, without tidying "." or "..".
        EXPECT_EQ(result.error().text(),
                  "I/O error at " + path.string() + ": not an installed mod");
    }
    // A refusal must also leave the file where it was, which the error alone would not show.
    EXPECT_TRUE(fs::exists(dir / "Elsewhere" / "x.zip"));
    EXPECT_TRUE(fs::exists(mods / "sub" / "inner.zip"));
    EXPECT_TRUE(fs::exists(dir / "Mods2" / "y.zip"));
}

TEST(TrashInstalledMod, MovesALinkItselfAndLeavesItsTarget) {
    testing::use_private_trash();
    testing::TempDir dir;
    const fs::path mods = dir / "Mods";
    dir.write("Library/real/modinfo.json", "{}");
    fs::create_directories(mods);
    // The target lies outside the search folder while the link lies directly in it, so the link
    // counts as installed.
    fs::create_directory_symlink(dir / "Library" / "real", mods / "linked");
    auto trashed = trash_installed_mod(mods / "linked", {mods});
    ASSERT_TRUE(trashed.ok()) << trashed.error().text();
    // symlink_status looks at the link and does not follow it, so this shows that the link itself
    // has left the folder.
    EXPECT_FALSE(fs::exists(fs::symlink_status(mods / "linked")));
    EXPECT_TRUE(fs::exists(dir / "Library" / "real" / "modinfo.json"));
}

}  // namespace
}  // namespace tovrin::mods
