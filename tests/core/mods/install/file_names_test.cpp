/*
 * Checks how a downloaded release gets its file name and how a free name is found beside an
 * existing file. The name comes from the request if anything is left after cleaning, else from the
 * file being replaced, else from mod id and version.
 */
#include "core/mods/install/file_names.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tovrin::mods {
namespace {

namespace fs = std::filesystem;

// The default id and version give carryonlib-1.0.0.zip, the name to expect wherever the requested
// one is unusable.
ArchiveInstallRequest request_named(std::optional<std::string> file_name,
                                    std::string mod_id = "carryonlib",
                                    std::string version = "1.0.0") {
    ArchiveInstallRequest request;
    request.target = IntoModsFolder{"Mods"};
    request.mod_id = std::move(mod_id);
    request.version = std::move(version);
    request.file_name = std::move(file_name);
    return request;
}

TEST(ReleaseFileName, KeepsZipNamesAndMakesEveryOtherNameAZip) {
    struct Case {
        std::optional<std::string> file_name;
        std::string expected;
    };
    // Cleaning comes before the extension check: the blanks around what?.zip go first, so its .zip
    // is recognised and not added again.
    const Case cases[] = {
        {"carryon_1.0.zip", "carryon_1.0.zip"},
        {"CarryOn.ZIP", "CarryOn.ZIP"},
        {"carryon", "carryon.zip"},
        {"carryon.beta", "carryon.beta.zip"},  // the game only loads zip files
        {".zip", ".zip.zip"},                  // a leading dot is no extension
        {"  what?.zip  ", "what_.zip"},
        {"   ", "carryonlib-1.0.0.zip"},  // cleans up to nothing: the next rule
        {"...", "carryonlib-1.0.0.zip"},
        {std::nullopt, "carryonlib-1.0.0.zip"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(release_file_name(request_named(c.file_name), std::nullopt), c.expected)
            << c.file_name.value_or("(none)");
}

TEST(ReleaseFileName, FallsBackToTheReplacedFileThenToIdAndVersion) {
    // Only the last part of the replaced path is used, and it wins over the id and version that
    // the request also holds.
    EXPECT_EQ(release_file_name(request_named(std::nullopt), fs::path("/m/Mods/CarryOn v2.zip")),
              "CarryOn v2.zip");
    // A blank id and a blank version are each replaced by a fixed word, so the name never starts
    // or ends at a bare hyphen.
    EXPECT_EQ(release_file_name(request_named("", "", " "), std::nullopt), "mod-version.zip");
    EXPECT_EQ(release_file_name(request_named(std::nullopt, "a/b", "1:2"), std::nullopt),
              "a_b-1_2.zip");
}

TEST(UniqueSiblingPath, CountsUpPastEveryTakenName) {
    testing::TempDir dir;
    const fs::path mod = dir / "Foo.zip";
    EXPECT_EQ(unique_sibling_path(mod, kBackupSuffix), dir / "Foo.zip.tovrinbackup");

    // The plain suffix is tried first, then 1, 2 and so on. A file, a folder and a link take the
    // first three names, so the answer ends in 3. A check that follows links would wrongly call
    // the dangling one free.
    dir.write("Foo.zip.tovrinbackup", "x");
    fs::create_directory(dir / "Foo.zip.tovrinbackup1");
    fs::create_symlink(dir / "gone", dir / "Foo.zip.tovrinbackup2");  // dangling, still taken
    EXPECT_EQ(unique_sibling_path(mod, kBackupSuffix), dir / "Foo.zip.tovrinbackup3");
}

}  // namespace
}  // namespace tovrin::mods
