// Updates of unpacked mods: the archive is unpacked beside the mod and swapped in, hostile
// archives are refused before the installed folder is touched, and no leftovers stay behind.

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/core_error.h"
#include "core/mods/install/archive_unpack.h"
#include "core/mods/install/install_archive.h"
#include "core/mods/install/zip_fixture.h"
#include "support/temp_dir.h"

namespace tovrin::mods {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::ZipEntry;

// Starts each test with an installed mod whose marker file says old; a successful update turns
// that into new, so the marker tells which tree is in place. The paths are built from dir, so dir
// must be declared before them.
class InstallFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("Mods/carryon/modinfo.json", testing::kModInfo);
        dir.write("Mods/carryon/assets/marker.txt", "old");
        fs::create_directories(archive.parent_path());
    }

    // Runs the real install with a folder as its target. The library folder passed along lies
    // outside Mods, so it cannot show up in the listing of that folder.
    Result<fs::path> update_folder(const fs::path& folder) const {
        ArchiveInstallRequest request;
        request.target = ReplaceFolder{folder};
        request.mod_id = "carryon";
        request.version = "2.0.0";
        request.old_version = "1.0.0";
        return install_mod_archive(request, archive, dir / "library");
    }

    // Lists hidden names too, so a leftover working folder with a leading dot is noticed. The
    // iterator's order is unspecified, hence the sort.
    std::vector<std::string> mods_folder_names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(mods))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Checks what every refusal must leave behind: the old content, no working or backup folder
    // beside the mod, and the downloaded archive still in place.
    void expect_old_folder_untouched() const {
        EXPECT_EQ(read_file(old_folder / "assets" / "marker.txt"), "old");
        EXPECT_EQ(mods_folder_names(), std::vector<std::string>{"carryon"});
        EXPECT_TRUE(fs::exists(archive));
    }

    testing::TempDir dir;
    const fs::path mods = dir / "Mods";
    const fs::path old_folder = mods / "carryon";
    const fs::path archive = dir / "download" / "new.zip";
};

TEST_F(InstallFolder, ASingleTopFolderBecomesTheModFolder) {
    // The archive's only top folder is stripped: CarryOn-2.0.0/assets/marker.txt ends up as
    // carryon/assets/marker.txt. The installed folder keeps its own name, so the path that is
    // returned does not change with the version.
    testing::write_mod_zip(archive, "CarryOn-2.0.0");
    auto replaced = update_folder(old_folder);
    ASSERT_TRUE(replaced.ok()) << replaced.error().text();
    EXPECT_EQ(*replaced, old_folder);
    EXPECT_EQ(read_file(old_folder / "assets" / "marker.txt"), "new");
    EXPECT_TRUE(fs::exists(old_folder / "modinfo.json"));
    EXPECT_FALSE(fs::exists(old_folder / "CarryOn-2.0.0"));
    EXPECT_EQ(mods_folder_names(), std::vector<std::string>{"carryon"});
    EXPECT_TRUE(fs::exists(archive));
}

TEST_F(InstallFolder, FilesAtTheTopBecomeTheWholeTree) {
    // With the manifest at the top there is no folder to strip. The entries also mix a backslash
    // path with explicit folder entries, and empty/ must be created although no file lies in it.
    testing::write_zip(archive, {{"modinfo.json", testing::kModInfo, std::nullopt},
                                 {"assets/", "", std::nullopt},
                                 {"assets\\marker.txt", "new", std::nullopt},
                                 {"empty/", "", std::nullopt}});
    auto replaced = update_folder(old_folder);
    ASSERT_TRUE(replaced.ok()) << replaced.error().text();
    EXPECT_EQ(read_file(old_folder / "assets" / "marker.txt"), "new");
    EXPECT_TRUE(fs::is_directory(old_folder / "empty"));
    EXPECT_EQ(mods_folder_names(), std::vector<std::string>{"carryon"});
}

TEST_F(InstallFolder, AVanishedFolderIsSimplyRecreated) {
    // With no old folder there is nothing to move aside, and the update must not fail over that.
    fs::remove_all(old_folder);
    testing::write_mod_zip(archive, "top");
    auto replaced = update_folder(old_folder);
    ASSERT_TRUE(replaced.ok()) << replaced.error().text();
    EXPECT_EQ(read_file(old_folder / "assets" / "marker.txt"), "new");
    EXPECT_EQ(mods_folder_names(), std::vector<std::string>{"carryon"});
}

TEST_F(InstallFolder, HostileEntriesAreRefusedBeforeTheModIsTouched) {
    struct Case {
        const char* what;
        ZipEntry entry;
    };
    // In sub/../../outside.txt the first .. only undoes sub and the second leaves the folder, so
    // looking at the start of a path is not enough. The last three have harmless names and are
    // refused for the file type in their mode bits.
    const Case cases[] = {
        {"climbs out", {"../outside.txt", "x", std::nullopt}},
        {"climbs out deeper", {"sub/../../outside.txt", "x", std::nullopt}},
        {"climbs out with backslashes", {"sub\\..\\..\\outside.txt", "x", std::nullopt}},
        {"absolute", {"/tmp/outside.txt", "x", std::nullopt}},
        {"absolute with a backslash", {"\\outside.txt", "x", std::nullopt}},
        {"drive", {"C:\\outside.txt", "x", std::nullopt}},
        {"relative drive", {"C:outside.txt", "x", std::nullopt}},
        {"link", {"assets/link", "../../../outside.txt", S_IFLNK | 0777}},
        {"pipe", {"assets/pipe", "", S_IFIFO | 0644}},
        {"device", {"assets/device", "", S_IFCHR | 0644}},
    };
    for (const Case& c : cases) {
        // The valid manifest comes first, so the archive passes the manifest check and the refusal
        // must come from the second entry.
        testing::write_zip(archive, {{"modinfo.json", testing::kModInfo, std::nullopt}, c.entry});
        auto refused = update_folder(old_folder);
        ASSERT_FALSE(refused.ok()) << c.what;
        // The error detail is a variant, and get_if gives null for another kind of error. The path
        // is the working folder beside the mod, which shows that the refusal belongs to the
        // unpacking step.
        const auto* io = std::get_if<CoreError::Io>(&refused.error().detail);
        ASSERT_NE(io, nullptr) << c.what;
        EXPECT_EQ(io->path, mods / ".carryon.tovrin-extract") << c.what;
        expect_old_folder_untouched();
        // The unpacking happens in a folder inside Mods, so one step up would land in Mods and two
        // steps up in the temporary folder. Both places are checked.
        EXPECT_FALSE(fs::exists(dir / "outside.txt")) << c.what;
        EXPECT_FALSE(fs::exists(mods / "outside.txt")) << c.what;
    }
}

TEST_F(InstallFolder, TheSizeLimitIsCheckedBeforeAnythingIsWritten) {
    // Two entries whose headers declare 2^30 bytes each: exactly the limit passes the check
    // (and then fails to unpack, since the content is not there); one byte more is refused.
    testing::write_zip(archive, {{"modinfo.json", testing::kModInfo, std::nullopt},
                                 {"big.bin", "tiny", std::nullopt}});
    testing::declare_sizes(archive, {1u << 30, 1u << 30});
    auto at_limit = update_folder(old_folder);
    ASSERT_FALSE(at_limit.ok());
    // The path in the error tells the two failures apart: the working folder means the size check
    // was passed and unpacking failed, the archive means the size check refused it.
    EXPECT_EQ(std::get<CoreError::Io>(at_limit.error().detail).path,
              mods / ".carryon.tovrin-extract");
    expect_old_folder_untouched();

    // Neither entry is near 2 GB by itself; only their sum, 2147483649, is over the limit. So the
    // check has to add up the declared sizes.
    testing::declare_sizes(archive, {1u << 30, (1u << 30) + 1});
    auto over = update_folder(old_folder);
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error().text(),
              "I/O error at " + archive.string() +
                  ": The archive unpacks to more than 2 GB, so it wasn't installed.");
    expect_old_folder_untouched();
}

TEST_F(InstallFolder, AnEntryHoldingMoreThanItsHeaderDeclaresIsRefused) {
    testing::write_zip(archive, {{"modinfo.json", testing::kModInfo, std::nullopt},
                                 {"assets/marker.txt", "ten bytes!", std::nullopt}});
    // The manifest keeps its true size and only the marker lies, declaring 3 bytes for a content
    // of 10. The size check beforehand relies on declared sizes, so unpacking must not accept more
    // than was declared.
    testing::declare_sizes(archive, {static_cast<std::uint32_t>(testing::kModInfo.size()), 3});
    auto refused = update_folder(old_folder);
    ASSERT_FALSE(refused.ok());
    expect_old_folder_untouched();
}

TEST_F(InstallFolder, TooManyEntriesAreRefused) {
    std::vector<ZipEntry> entries{{"modinfo.json", testing::kModInfo, std::nullopt}};
    // The loop adds as many entries as are allowed, and the manifest makes it one too many:
    // 100001. They are all empty, so the size limit plays no part.
    for (std::uint64_t i = 0; i < kMaxArchiveEntries; ++i)
        entries.push_back({"f/" + std::to_string(i), "", std::nullopt});
    testing::write_zip(archive, entries);
    auto refused = update_folder(old_folder);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text(),
              "I/O error at " + archive.string() +
                  ": The archive holds more than 100000 entries, so it wasn't installed.");
    expect_old_folder_untouched();
}

TEST_F(InstallFolder, TakenWorkingNamesAreLeftAlone) {
    // Takes both names the update would use first, for the working folder and for the backup. It
    // has to move on to other names, leave these folders as they are and still remove its own, so
    // exactly three names remain.
    dir.write("Mods/.carryon.tovrin-extract/theirs.txt", "keep");
    dir.write("Mods/carryon.tovrinbackup/theirs.txt", "keep too");
    testing::write_mod_zip(archive, "top");
    auto replaced = update_folder(old_folder);
    ASSERT_TRUE(replaced.ok()) << replaced.error().text();
    EXPECT_EQ(read_file(old_folder / "assets" / "marker.txt"), "new");
    EXPECT_EQ(read_file(mods / ".carryon.tovrin-extract" / "theirs.txt"), "keep");
    EXPECT_EQ(read_file(mods / "carryon.tovrinbackup" / "theirs.txt"), "keep too");
    EXPECT_EQ(mods_folder_names(), (std::vector<std::string>{".carryon.tovrin-extract", "carryon",
                                                             "carryon.tovrinbackup"}));
}

TEST(SafeEntryComponents, KeepsPlainNamesAndDropsEmptyAndDotParts) {
    // Split at both kinds of slash, the path gives ".", "a", "", "b", "." and "c.txt"; dropping
    // the empty and single-dot parts leaves three.
    auto parts = safe_entry_components("./a//b\\.\\c.txt");
    ASSERT_TRUE(parts.ok());
    EXPECT_EQ(*parts, (std::vector<std::string>{"a", "b", "c.txt"}));
    EXPECT_TRUE(safe_entry_components("a..b/..c/d..").ok());  // dots inside names are fine
}

}  // namespace
}  // namespace tovrin::mods
