// The mod library's listing and its two writers: keeping a downloaded release and putting an
// installed zip away (never losing a file that differs from the library's copy).
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include "core/mods/changes/private_trash.h"
#include "core/mods/install/archive_check.h"
#include "core/mods/install/library_store.h"
#include "core/mods/install/mod_library.h"
#include "core/mods/install/zip_fixture.h"
#include "support/temp_dir.h"

namespace tovrin::mods {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders and replaces an existing file's contents. The stream is a temporary,
// so it is flushed and closed by the end of the statement and the file is complete on return.
void write_bytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(ModLibrary, ListsVersionFoldersLooseFilesAndLeftoversWithTheirTimes) {
    testing::TempDir library;
    write_bytes(library / "CarryOn/1.0.0/carryon.zip", "abc");
    write_bytes(library / "CarryOn/1.0.0/carryon.zip.tmp", "de");
    // A zip lying directly in the mod's folder takes its version from its file name without the
    // extension, here 0.9.
    write_bytes(library / "CarryOn/0.9.zip", "f");
    // Neither this folder nor the file at the top of the library may be listed: one is no file,
    // the other belongs to no mod. That leaves three entries.
    fs::create_directories(library / "CarryOn/1.0.0/nested");
    write_bytes(library / "loose-file-at-top.zip", "g");
    // The second element is the modification time, given in seconds and microseconds: 1000 s and
    // 250 µs.
    const struct timeval times[2] = {{1000, 0}, {1000, 250}};
    ::utimes((library / "CarryOn/0.9.zip").c_str(), times);

    auto entries = list_mod_library(library.path());
    // Sorting by path fixes the indexes used below: 0.9.zip first, then carryon.zip, then its .tmp
    // leftover.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path < b.path; });
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].version, "0.9");
    EXPECT_EQ(entries[0].mod_id, "CarryOn");
    EXPECT_EQ(entries[0].size, 1u);
    // Times are in nanoseconds, so 250 µs becomes 250'000. A conversion that dropped the part
    // below a second would fail here.
    EXPECT_EQ(entries[0].last_write, 1000LL * 1'000'000'000 + 250'000);
    EXPECT_EQ(entries[1].version, "1.0.0");
    EXPECT_EQ(entries[2].path.filename(), "carryon.zip.tmp") << "leftovers count like any file";
    EXPECT_TRUE(list_mod_library(library / "missing").empty());
}

TEST(ModLibrary, KeepsOneCopyPerVersionUnderCleanedNames) {
    testing::TempDir library, downloads;
    const fs::path source = downloads / "download.zip";
    testing::write_mod_zip(source);
    // The slashes in the given name become underscores, so "../../evil.zip" turns into the single
    // file name ".._.._evil.zip" and cannot climb out of the version folder.
    const auto kept = keep_in_mod_library(library.path(), "carryon", "1.0.0", "../../evil.zip", source);
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, library / "carryon/1.0.0/.._.._evil.zip");
    EXPECT_TRUE(fs::exists(source)) << "the source stays";
    // Both the id's letter case and the file name differ, yet the same copy is found: a version is
    // recognised by mod and version, not by its file name.
    const auto again = keep_in_mod_library(library.path(), "CarryOn", "1.0.0", "other.zip", source);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *kept) << "a version already kept is not copied again";
}

// One reading of the library serves a run of look-ups; each gives what a look-up of its own
// would, also after the run changed the library.
TEST(ModLibrary, TheFoldersOfARunAnswerAsEachLookUpAlone) {
    testing::TempDir library;
    fs::create_directories(library / "CarryOn");
    fs::create_directories(library / "Gone");
    write_bytes(library / "Loose", "a file, not a folder");
    // Made once, before the steps change the library, and used for each of them, so its answers
    // must stay right as folders come and go.
    LibraryFolders folders(library.path());
    struct Step {
        const char* what;
        std::function<void()> change;
        std::string mod_id;
        fs::path expected;
    };
    // The order matters, as each step works on what earlier ones left. For example, "fresh" is
    // asked for while missing and answered in the spelling asked for; once that folder exists,
    // "FRESH" must find it.
    const std::vector<Step> steps = {
        {"the same name", [] {}, "CarryOn", library / "CarryOn"},
        {"another letter case", [] {}, "carryon", library / "CarryOn"},
        {"a file of that name is no folder", [] {}, "loose", library / "loose"},
        {"a folder gone after the reading", [&] { fs::remove(library / "Gone"); }, "gone",
         library / "gone"},
        {"a folder not there yet", [] {}, "fresh", library / "fresh"},
        {"the folder the run made then", [&] { fs::create_directories(library / "fresh"); },
         "FRESH", library / "fresh"},
        {"a folder made after another spelling was asked for",
         [&] { fs::create_directories(library / "gone"); }, "GONE", library / "gone"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(folders.mod_folder(step.mod_id), step.expected);
        // A look-up that reads the library by itself serves as the reference, so the shared
        // reading and the direct one must agree after each change.
        EXPECT_EQ(library_mod_folder(library.path(), step.mod_id), step.expected);
    }
}

// A library copy that fails the archive check (cut off, or not a zip) goes to the trash and the
// good file takes its place, for both writers.
TEST(ModLibrary, ABrokenLibraryCopyIsReplacedByTheGoodFile) {
    testing::use_private_trash();
    testing::TempDir library, downloads;
    // This is the very path the good file will take, so the broken copy has to leave before the
    // good one can land.
    const fs::path broken = library / "carryon/1.0.0/carryon.zip";
    const fs::path good = downloads / "download.zip";
    testing::write_mod_zip(good);

    write_bytes(broken, "PK cut off");
    const auto kept = keep_in_mod_library(library.path(), "carryon", "1.0.0", "carryon.zip", good);
    ASSERT_TRUE(kept) << kept.error().text();
    EXPECT_EQ(*kept, broken);
    EXPECT_TRUE(same_file_contents(*kept, good));
    EXPECT_TRUE(fs::exists(good)) << "the source stays";
    EXPECT_TRUE(testing::in_private_trash("carryon.zip"));

    // Breaks the copy that was just repaired, so the second writer meets the same situation.
    // Unlike the first, it also removes its source.
    write_bytes(broken, "not a zip either");
    const auto stored = find_or_store_release_file(library.path(), "carryon", "1.0.0", "carryon.zip", good);
    ASSERT_TRUE(stored) << stored.error().text();
    EXPECT_EQ(*stored, broken);
    EXPECT_TRUE(check_mod_archive(*stored));
    EXPECT_FALSE(fs::exists(good)) << "put away";
}

// A finished download is renamed into the library instead of copied; it stays where it is when
// the library holds a good copy already.
TEST(ModLibrary, ADownloadIsMovedIntoTheLibraryUnlessAGoodCopyIsThere) {
    testing::use_private_trash();
    testing::TempDir library, downloads;
    // The download's own name differs from the release name, which shows that the library uses the
    // name passed in.
    const fs::path download = downloads / "123-carryon-0.zip";
    testing::write_mod_zip(download, "", "downloaded");
    // Read now, because a successful store moves the file away from this path.
    const std::string bytes = testing::read_file(download);

    const auto stored =
        store_download_in_mod_library(library.path(), "carryon", "1.0.0", "carryon.zip", download);
    ASSERT_TRUE(stored) << stored.error().text();
    EXPECT_EQ(*stored, library / "carryon/1.0.0/carryon.zip");
    EXPECT_EQ(testing::read_file(*stored), bytes);
    EXPECT_FALSE(fs::exists(download));

    // Valid but different contents make it visible whether the library's copy was replaced. The
    // other id spelling and file name must still lead to the stored copy.
    testing::write_mod_zip(download, "", "downloaded again");
    const auto found =
        store_download_in_mod_library(library.path(), "CarryOn", "1.0.0", "other.zip", download);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, *stored);
    EXPECT_EQ(testing::read_file(*found), bytes) << "a good copy is never replaced";
    EXPECT_TRUE(fs::exists(download)) << "left for the caller";

    // Damages the stored copy while the second download is still in place, so the next call has a
    // reason to use it.
    write_bytes(*stored, "cut off");
    const auto replaced =
        store_download_in_mod_library(library.path(), "carryon", "1.0.0", "carryon.zip", download);
    ASSERT_TRUE(replaced) << replaced.error().text();
    EXPECT_EQ(*replaced, *stored);
    EXPECT_TRUE(check_mod_archive(*replaced));
    EXPECT_TRUE(testing::in_private_trash("carryon.zip")) << "the broken copy";
    EXPECT_FALSE(fs::exists(download));
}

TEST(ModLibrary, PuttingAwayDeletesOnlyAnIdenticalFileAndTrashesADifferentOne) {
    testing::use_private_trash();
    testing::TempDir library, mods;
    const fs::path kept = library / "carryon/1.0.0/carryon.zip";
    fs::create_directories(kept.parent_path());
    testing::write_mod_zip(kept, "", "release");

    // Byte for byte the library's copy, so nothing is lost when it is deleted.
    const fs::path same = mods / "carryon.zip";
    fs::copy_file(kept, same);
    auto stored = find_or_store_release_file(library.path(), "carryon", "1.0.0", "carryon.zip", same);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, kept);
    EXPECT_FALSE(fs::exists(same));

    // Claims the same version but holds other contents. The library's copy is returned unchanged,
    // and this file goes to the trash because deleting it would lose the player's only copy.
    const fs::path patched = mods / "carryon-patched.zip";
    testing::write_mod_zip(patched, "", "my own build");
    stored = find_or_store_release_file(library.path(), "carryon", "1.0.0", "carryon.zip", patched);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, kept);
    EXPECT_FALSE(fs::exists(patched));
    EXPECT_TRUE(testing::in_private_trash("carryon-patched.zip")) << "a different build is kept";

    const fs::path fresh = mods / "carryon-2.zip";
    testing::write_mod_zip(fresh);
    // Without a release name the stored file is named from id and version, so carryon-2.zip
    // becomes carryon-2.0.0.zip.
    stored = find_or_store_release_file(library.path(), "carryon", "2.0.0", std::nullopt, fresh);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, library / "carryon/2.0.0/carryon-2.0.0.zip");
    EXPECT_TRUE(fs::exists(*stored));

    const fs::path not_a_mod = mods / "notes.zip";
    write_bytes(not_a_mod, "not a zip");
    // The archive check comes before the source is touched, so a refused file stays where it was.
    EXPECT_FALSE(find_or_store_release_file(library.path(), "x", "1", std::nullopt, not_a_mod));
    EXPECT_TRUE(fs::exists(not_a_mod)) << "a refused file is not moved";
}

}  // namespace
}  // namespace tovrin::mods
