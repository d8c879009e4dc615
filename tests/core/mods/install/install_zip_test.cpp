// Fresh installs and updates of zip mods: the new file lands under the right name, nothing else
// is overwritten, and the old copy survives every failure.

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/mods/install/install_archive.h"
#include "core/mods/install/zip_fixture.h"
#include "support/temp_dir.h"

namespace tovrin::mods {
namespace {

namespace fs = std::filesystem;
using testing::read_file;

// Each test gets its own temporary directory with an empty Mods folder and a valid mod zip at
// download/new.zip. The library folder is not created here, so a test that needs it either writes
// files there first or leaves its creation to the install.
class InstallZip : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(mods);
        fs::create_directories(archive.parent_path());
        testing::write_mod_zip(archive);
    }

    // Describes an install with no old file to replace. With std::nullopt as the name, the
    // installed file is named from the id and version, so "carryon" and "2.0.0" give
    // carryon-2.0.0.zip.
    ArchiveInstallRequest fresh(std::optional<std::string> file_name) const {
        ArchiveInstallRequest request;
        request.target = IntoModsFolder{mods};
        request.mod_id = "carryon";
        request.version = "2.0.0";
        request.file_name = std::move(file_name);
        return request;
    }

    // Builds on fresh(), so the new version stays 2.0.0, then swaps the target for the zip to
    // replace. With keep set, old_version picks the library folder the replaced file goes to, here
    // carryon/1.0.0.
    ArchiveInstallRequest update(const fs::path& old_zip, std::optional<std::string> file_name,
                                 bool keep = false) const {
        ArchiveInstallRequest request = fresh(std::move(file_name));
        request.target = ReplaceZip{old_zip};
        request.old_version = "1.0.0";
        request.keep_replaced_in_library = keep;
        return request;
    }

    // Lists whatever lies in the folder, including stray temporary or set-aside files, so
    // comparing the whole list also proves that nothing was left behind. The sort is needed
    // because directory_iterator gives no fixed order.
    std::vector<std::string> mods_folder_names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(mods))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay the first member: the paths below are built from it, and members are initialised
    // in the order they are declared.
    testing::TempDir dir;
    const fs::path mods = dir / "Mods";
    const fs::path library = dir / "Temp Cache" / "Cached Mods";
    const fs::path archive = dir / "download" / "new.zip";
};

TEST_F(InstallZip, FreshInstallCopiesTheArchiveUnderItsReleaseName) {
    // fs::remove deletes a folder only when it is empty, which Mods still is after SetUp.
    fs::remove(mods);  // the folder is made when missing
    auto installed = install_mod_archive(fresh(std::nullopt), archive, library);
    ASSERT_TRUE(installed.ok()) << installed.error().text();
    EXPECT_EQ(*installed, mods / "carryon-2.0.0.zip");
    EXPECT_EQ(read_file(*installed), read_file(archive));
    EXPECT_TRUE(fs::exists(archive));
    EXPECT_EQ(mods_folder_names(), std::vector<std::string>{"carryon-2.0.0.zip"});
}

// A kept archive (a library file) is copied, so that a player's edit of the installed zip in
// place never reaches it; a spent one (a download deleted once installed) may lend its file.
TEST_F(InstallZip, AnInstalledZipSharesNothingWithAnArchiveThatIsKept) {
    for (const bool spent : {false, true}) {
        SCOPED_TRACE(spent ? "spent" : "kept");
        // Clears the zip of the first round; otherwise the second fresh install would be refused
        // because carryon-2.0.0.zip already exists. The folder itself goes too, and the install
        // makes it again.
        fs::remove_all(mods);
        testing::write_mod_zip(archive);
        // Read before the install, because a spent archive need not be at its old path afterwards.
        const std::string bytes = read_file(archive);
        ArchiveInstallRequest request = fresh(std::nullopt);
        request.spent_archive = spent;
        auto installed = install_mod_archive(request, archive, library);
        ASSERT_TRUE(installed.ok()) << installed.error().text();
        EXPECT_EQ(read_file(*installed), bytes);
        if (spent) {
            // Does not fail if the archive was already moved away, so the check holds however the
            // file was lent. A symbolic link to the archive would dangle from here on and fail the
            // next read.
            fs::remove(archive);
            EXPECT_EQ(read_file(*installed), bytes);
            continue;
        }
        // If the installed zip were a hard link to the archive, this write would change both, and
        // the archive would no longer match the bytes read before.
        dir.write("Mods/carryon-2.0.0.zip", "the player's edit");  // in place
        EXPECT_EQ(read_file(archive), bytes);
    }
}

// Moving or linking the given path itself would put a symbolic link into Mods, which breaks once
// the download is deleted. So a spent archive may lend its file only when the path is not a link.
TEST_F(InstallZip, ASpentArchiveReachedThroughALinkIsCopied) {
    const fs::path link = dir / "download" / "link.zip";
    fs::create_symlink(archive, link);
    ArchiveInstallRequest request = fresh("carryon.zip");
    request.spent_archive = true;
    auto installed = install_mod_archive(request, link, library);
    ASSERT_TRUE(installed.ok()) << installed.error().text();
    // The content check alone is not enough, since reading follows links and would succeed through
    // one.
    EXPECT_FALSE(fs::is_symlink(*installed));
    EXPECT_EQ(read_file(*installed), read_file(archive));
}

// A fresh install has no old file it may replace, so a file or a folder of that name both lead to
// the same refusal. Both cases run against the same Mods folder, which must come out unchanged.
TEST_F(InstallZip, FreshInstallNeverReplacesWhatHasTheName) {
    dir.write("Mods/carryon.zip", "someone else's");
    fs::create_directory(mods / "folder.zip");
    for (const char* name : {"carryon.zip", "folder.zip"}) {
        auto refused = install_mod_archive(fresh(name), archive, library);
        ASSERT_FALSE(refused.ok()) << name;
        EXPECT_EQ(refused.error().text(), "I/O error at " + (mods / name).string() +
                                              ": A file with this name already exists in the "
                                              "Mods folder.");
    }
    EXPECT_EQ(read_file(mods / "carryon.zip"), "someone else's");
    // Also shows that the refused installs left no temporary file behind.
    EXPECT_EQ(mods_folder_names(), (std::vector<std::string>{"carryon.zip", "folder.zip"}));
}

// Passing Os::Linux fixes the rule for comparing names whatever the default is, but the test still
// needs a file system that can hold both CarryOn.zip and carryon.zip.
TEST_F(InstallZip, NamesDifferingOnlyInCaseAreDifferentFilesOnLinux) {
    dir.write("Mods/CarryOn.zip", "another mod's file");
    auto installed = install_mod_archive(fresh("carryon.zip"), archive, library, Os::Linux);
    ASSERT_TRUE(installed.ok()) << installed.error().text();
    EXPECT_EQ(read_file(mods / "CarryOn.zip"), "another mod's file");

    // An update to a name that only a different-case file holds must not replace that file.
    dir.write("Mods/old.zip", "old");
    // With this file the folder holds three spellings of one name. Only the exact match counts as
    // taken, and it belongs to a file other than old.zip, which is the one being replaced.
    dir.write("Mods/CARRYON.zip", "third file");
    auto refused =
        install_mod_archive(update(mods / "old.zip", "CARRYON.zip"), archive, library, Os::Linux);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(read_file(mods / "CARRYON.zip"), "third file");
    EXPECT_EQ(read_file(mods / "old.zip"), "old");
}

// The new name is taken here, but by the very file being replaced, so it is no conflict. The old
// zip must make way before the new one lands, and no set-aside copy may remain after success.
TEST_F(InstallZip, UpdateWithTheSameNameReplacesInPlace) {
    dir.write("Mods/carryon.zip", "old");
    auto replaced =
        install_mod_archive(update(mods / "carryon.zip", "carryon.zip"), archive, library);
    ASSERT_TRUE(replaced.ok()) << replaced.error().text();
    EXPECT_EQ(*replaced, mods / "carryon.zip");
    EXPECT_EQ(read_file(*replaced), read_file(archive));
    EXPECT_EQ(mods_folder_names(), std::vector<std::string>{"carryon.zip"});

    // Where names ignore case, a release name differing only in case is the same file.
    dir.write("Mods/carryon.zip", "old");
    // Under Windows rules carryon.zip and CarryOn.zip are one file, so this is a replacement in
    // place and not a clash. The result takes the release's spelling, and the old spelling must
    // not stay beside it, even on a file system that tells the two apart.
    replaced = install_mod_archive(update(mods / "carryon.zip", "CarryOn.zip"), archive, library,
                                   Os::Windows);
    ASSERT_TRUE(replaced.ok()) << replaced.error().text();
    EXPECT_EQ(mods_folder_names(), std::vector<std::string>{"CarryOn.zip"});
}

// Unlike a fresh install, an update without a release name does not build carryon-2.0.0.zip but
// keeps the name the player gave the file.
TEST_F(InstallZip, UpdateWithoutAReleaseNameKeepsTheOldName) {
    dir.write("Mods/My Carry On.zip", "old");
    auto replaced =
        install_mod_archive(update(mods / "My Carry On.zip", std::nullopt), archive, library);
    ASSERT_TRUE(replaced.ok()) << replaced.error().text();
    EXPECT_EQ(mods_folder_names(), std::vector<std::string>{"My Carry On.zip"});
    EXPECT_EQ(read_file(mods / "My Carry On.zip"), read_file(archive));
}

TEST_F(InstallZip, UpdateToANewNameLeavesOnlyTheNewFile) {
    dir.write("Mods/carryon-1.0.0.zip", "old");
    // Occupies the first name a set-aside copy of the old zip would take, which forces the install
    // to pick another.
    dir.write("Mods/carryon-1.0.0.zip.tovrinbackup", "the player's own file");
    auto replaced = install_mod_archive(update(mods / "carryon-1.0.0.zip", "carryon-2.0.0.zip"),
                                        archive, library);
    ASSERT_TRUE(replaced.ok()) << replaced.error().text();
    EXPECT_EQ(*replaced, mods / "carryon-2.0.0.zip");
    // The set-aside copy took the next free name, so the existing file was never touched.
    EXPECT_EQ(mods_folder_names(),
              (std::vector<std::string>{"carryon-1.0.0.zip.tovrinbackup", "carryon-2.0.0.zip"}));
    EXPECT_EQ(read_file(mods / "carryon-1.0.0.zip.tovrinbackup"), "the player's own file");
}

// The new name belongs to a third file, neither the old zip nor the download, so the update is
// refused with a message of its own. The old zip must still be in place under its own name.
TEST_F(InstallZip, UpdateToANameThatIsTakenChangesNothing) {
    dir.write("Mods/carryon-1.0.0.zip", "old");
    dir.write("Mods/carryon-2.0.0.zip", "other");
    auto refused = install_mod_archive(update(mods / "carryon-1.0.0.zip", "carryon-2.0.0.zip"),
                                       archive, library);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text(),
              "I/O error at " + (mods / "carryon-2.0.0.zip").string() +
                  ": Another file in the Mods folder already has the new release's name.");
    EXPECT_EQ(read_file(mods / "carryon-1.0.0.zip"), "old");
    EXPECT_EQ(read_file(mods / "carryon-2.0.0.zip"), "other");
}

// The replaced file is filed by mod id, old version and its own file name, not by the new
// release's version or name.
TEST_F(InstallZip, UpdateKeepsTheReplacedZipInTheLibrary) {
    dir.write("Mods/carryon-1.0.0.zip", "old");
    auto replaced = install_mod_archive(
        update(mods / "carryon-1.0.0.zip", "carryon-2.0.0.zip", true), archive, library);
    ASSERT_TRUE(replaced.ok()) << replaced.error().text();
    EXPECT_EQ(mods_folder_names(), std::vector<std::string>{"carryon-2.0.0.zip"});
    EXPECT_EQ(read_file(library / "carryon" / "1.0.0" / "carryon-1.0.0.zip"), "old");
}

TEST_F(InstallZip, UpdateWithThatVersionAlreadyInTheLibraryDropsTheOldCopy) {
    // The folder is spelled CarryOn while the request says carryon, so the library must be
    // searched without regard to letter case. The differing contents show which copy survives: the
    // one already in the library wins.
    dir.write("Temp Cache/Cached Mods/CarryOn/1.0.0/carryon-1.0.0.zip", "kept before");
    dir.write("Mods/carryon-1.0.0.zip", "old");
    auto replaced = install_mod_archive(
        update(mods / "carryon-1.0.0.zip", "carryon-2.0.0.zip", true), archive, library);
    ASSERT_TRUE(replaced.ok()) << replaced.error().text();
    EXPECT_EQ(mods_folder_names(), std::vector<std::string>{"carryon-2.0.0.zip"});
    EXPECT_EQ(read_file(library / "CarryOn" / "1.0.0" / "carryon-1.0.0.zip"), "kept before");
}

TEST_F(InstallZip, AFailedCopyPutsTheOldZipBack) {
    dir.write("Mods/carryon.zip", "old");
    // The temporary copy cannot be made where a folder holds its name.
    const fs::path blocked = process_temporary_path(mods / "carryon.zip");
    // The inner folder keeps the blocking folder from being empty, so a plain remove or a rename
    // over it cannot clear the way.
    fs::create_directories(blocked / "keep");
    auto failed =
        install_mod_archive(update(mods / "carryon.zip", "carryon.zip"), archive, library);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(read_file(mods / "carryon.zip"), "old");
    // The list is compared in sorted order, so the temporary name must sort before carryon.zip. It
    // holds only the test's own blocking folder and the restored zip; no set-aside copy remains.
    EXPECT_EQ(mods_folder_names(),
              (std::vector<std::string>{blocked.filename().native(), "carryon.zip"}));
    EXPECT_TRUE(fs::exists(archive));
}

// By the time the copy fails, the old zip has already been put into the library. Undoing the
// update therefore leaves it in two places: back in Mods and still under carryon/1.0.0.
TEST_F(InstallZip, AFailedUpdateCopiesTheOldZipBackAndTheLibraryKeepsIt) {
    dir.write("Mods/carryon.zip", "old");
    // Derived from the new name, because the temporary copy is made beside the file it will
    // become. Blocking the path for carryon.zip would not stop this update.
    const fs::path blocked = process_temporary_path(mods / "carryon-2.0.0.zip");
    fs::create_directories(blocked / "keep");
    auto failed = install_mod_archive(update(mods / "carryon.zip", "carryon-2.0.0.zip", true),
                                      archive, library);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(read_file(mods / "carryon.zip"), "old");
    EXPECT_EQ(mods_folder_names(),
              (std::vector<std::string>{blocked.filename().native(), "carryon.zip"}));
    EXPECT_EQ(read_file(library / "carryon" / "1.0.0" / "carryon.zip"), "old");
    EXPECT_TRUE(fs::exists(archive));
}

// The target zip is never created, as if the player had deleted it meanwhile. There is nothing to
// set aside, so the update acts like a fresh install.
TEST_F(InstallZip, UpdateOfAVanishedZipSimplyInstalls) {
    auto installed =
        install_mod_archive(update(mods / "carryon.zip", "carryon.zip"), archive, library);
    ASSERT_TRUE(installed.ok()) << installed.error().text();
    EXPECT_EQ(mods_folder_names(), std::vector<std::string>{"carryon.zip"});
}

TEST_F(InstallZip, NothingChangesWhenTheDownloadIsNoModArchive) {
    dir.write("Mods/carryon.zip", "old");
    // Overwrites the valid zip from SetUp, so the archive path exists but its contents fail the
    // check. The old zip must come through with its contents and no set-aside file beside it.
    dir.write("download/new.zip", "html error page");
    auto refused =
        install_mod_archive(update(mods / "carryon.zip", "carryon.zip"), archive, library);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(mods_folder_names(), std::vector<std::string>{"carryon.zip"});
    EXPECT_EQ(read_file(mods / "carryon.zip"), "old");
}

}  // namespace
}  // namespace tovrin::mods
