/*
 * Checks the steps that look inside game folders: choosing the executable, collecting
 * VintagestoryAPI.dll files below a folder, and reading the game version from PE version
 * resources. The tests write small trees into a TempDir; empty files are enough for the first two
 * steps, while a version needs an image from pe_with_file_version. The system is a parameter of
 * the executable search, so the order of Windows and macOS can be checked on any host.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/environment/game_executable.h"
#include "core/environment/game_version.h"
#include "detect_fake_system.h"

namespace tovrin {
namespace {

using testing::pe_with_file_version;
using testing::TempDir;
using Strings = std::vector<std::string>;

Strings texts(const std::vector<std::filesystem::path>& paths) {
    Strings out;
    for (const auto& path : paths) out.push_back(path.string());
    return out;
}

// The same five paths are tried on each system, with its native form first: the .exe on Windows,
// the bare name on Linux and the bundles on macOS. The foreign forms stay in the list, so a game
// copied from another system is still found.
TEST(GameExecutableCandidates, FivePathsInEachSystemsOrder) {
    const std::string bundle = "Contents/MacOS/Vintagestory";
    const auto of = [](Os os) {
        const auto candidates = game_executable_candidates(os);
        // texts takes a vector of paths, so the candidates are copied into one.
        return texts({candidates.begin(), candidates.end()});
    };
    EXPECT_EQ(of(Os::Windows),
              (Strings{"Vintagestory.exe", "Vintagestory", bundle, "Vintagestory.app/" + bundle,
                       "Vintage Story.app/" + bundle}));
    EXPECT_EQ(of(Os::Linux),
              (Strings{"Vintagestory", "Vintagestory.exe", bundle, "Vintagestory.app/" + bundle,
                       "Vintage Story.app/" + bundle}));
    EXPECT_EQ(of(Os::Macos),
              (Strings{bundle, "Vintagestory.app/" + bundle, "Vintage Story.app/" + bundle,
                       "Vintagestory", "Vintagestory.exe"}));
}

TEST(FindGameExecutable, FirstCandidateThatIsAFile) {
    const TempDir dir;
    dir.write("both/Vintagestory", "");
    dir.write("both/Vintagestory.exe", "");
    // Both files exist, so only the order of the candidates decides.
    EXPECT_EQ(find_game_executable(Os::Linux, dir / "both"), dir / "both/Vintagestory");
    EXPECT_EQ(find_game_executable(Os::Windows, dir / "both"), dir / "both/Vintagestory.exe");

    dir.write("mac/Vintage Story.app/Contents/MacOS/Vintagestory", "");
    EXPECT_EQ(find_game_executable(Os::Macos, dir / "mac"),
              dir / "mac/Vintage Story.app/Contents/MacOS/Vintagestory");
    // On Linux this bundle path is the fifth and last candidate, so the four before it have to
    // fail first.
    EXPECT_EQ(find_game_executable(Os::Linux, dir / "mac"),
              dir / "mac/Vintage Story.app/Contents/MacOS/Vintagestory");

    // A link to a file counts; a folder of the right name, or names in other letter case, do not.
    dir.write("target", "");
    std::filesystem::create_directories(dir / "linked");
    std::filesystem::create_symlink(dir / "target", dir / "linked/Vintagestory");
    EXPECT_EQ(find_game_executable(Os::Linux, dir / "linked"), dir / "linked/Vintagestory");
    std::filesystem::create_directories(dir / "folder/Vintagestory");
    dir.write("folder/vintagestory.exe", "");
    EXPECT_EQ(find_game_executable(Os::Linux, dir / "folder"), std::nullopt);

    // A missing folder, a file in place of a folder and an empty path all give an empty result and
    // no exception.
    EXPECT_EQ(find_game_executable(Os::Linux, dir / "missing"), std::nullopt);
    EXPECT_EQ(find_game_executable(Os::Linux, dir / "target"), std::nullopt);  // not a folder
    EXPECT_EQ(find_game_executable(Os::Linux, ""), std::nullopt);
}

TEST(FindFilesNamedBelow, ExactNameDownToTheDepthWithoutFollowingFolderLinks) {
    const TempDir dir;
    dir.write("VintagestoryAPI.dll", "");
    dir.write("a/b/c/d/VintagestoryAPI.dll", "");                        // depth 4
    dir.write("a/b/c/d/e/VintagestoryAPI.dll", "");                      // depth 5: too deep
    dir.write("a/vintagestoryapi.dll", "");                              // other letter case
    std::filesystem::create_directories(dir / "x/VintagestoryAPI.dll");  // a folder, searched
    dir.write("x/VintagestoryAPI.dll/VintagestoryAPI.dll", "");
    // The link leads back to the top folder. If it were followed, the first file would turn up
    // again as a/loop/VintagestoryAPI.dll, well within the depth.
    std::filesystem::create_directory_symlink(dir.path(), dir / "a/loop");

    std::vector<std::filesystem::path> found = {"kept"};
    find_files_named_below(dir.path(), 4, found);
    // Guards front() and begin() + 1 below, which need at least one element.
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), "kept");  // appended, not replaced
    Strings got = texts({found.begin() + 1, found.end()});
    // The order in which a directory is listed is unspecified, so the results are sorted before
    // the comparison.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Strings{(dir / "VintagestoryAPI.dll").string(),
                            (dir / "a/b/c/d/VintagestoryAPI.dll").string(),
                            (dir / "x/VintagestoryAPI.dll/VintagestoryAPI.dll").string()}));

    std::vector<std::filesystem::path> shallow;
    // Depth 0 searches the given folder itself and none of its subfolders.
    find_files_named_below(dir.path(), 0, shallow);
    EXPECT_EQ(shallow, std::vector<std::filesystem::path>{dir / "VintagestoryAPI.dll"});
    std::vector<std::filesystem::path> none;
    find_files_named_below(dir / "missing", 4, none);
    EXPECT_TRUE(none.empty());
}

// Vintagestory.exe comes first but is no PE image, so the search goes on to VintagestoryAPI.dll.
// That gives 1.21.5 with the text after the number dropped, and the 9.9.9 in the later
// Vintagestory.dll has no effect.
TEST(ReadGameVersion, FirstVersionFileThatGivesAVersion) {
    const TempDir dir;
    dir.write("game/Vintagestory.exe", "not a PE image");
    dir.write("game/VintagestoryAPI.dll", pe_with_file_version(u"1.21.5 (stable)"));
    dir.write("game/Vintagestory.dll", pe_with_file_version(u"9.9.9"));
    EXPECT_EQ(read_game_version(dir / "game"), "1.21.5");

    dir.write("server/VintagestoryServer.dll", pe_with_file_version(u"v1.20.0-rc.1"));
    // The leading v and the letters of "rc" are dropped while the number after them stays, so
    // "v1.20.0-rc.1" becomes four parts.
    EXPECT_EQ(read_game_version(dir / "server"), "1.20.0.1");

    // The two letters open a DOS header, but the rest of the image is missing. That counts as no
    // version, like a missing folder.
    dir.write("nothing/Vintagestory.exe", "MZ");
    EXPECT_EQ(read_game_version(dir / "nothing"), std::nullopt);
    EXPECT_EQ(read_game_version(dir / "missing"), std::nullopt);
}

TEST(ReadGameVersion, LooksInsideMacBundles) {
    const TempDir dir;
    // The library lies one folder below Resources, so it is found only by searching the bundle's
    // subfolders.
    dir.write("Games/Vintage Story.app/Contents/Resources/app/VintagestoryAPI.dll",
              pe_with_file_version(u"1.19.8"));
    EXPECT_EQ(read_game_version(dir / "Games"), "1.19.8");

    // The game folder is itself a bundle (extension in any letter case, trailing separator too).
    dir.write("Apps/Vintagestory.APP/Contents/Resources/VintagestoryAPI.dll",
              pe_with_file_version(u"1.20.3"));
    EXPECT_EQ(read_game_version(dir / "Apps/Vintagestory.APP"), "1.20.3");
    EXPECT_EQ(read_game_version(dir / "Apps/Vintagestory.APP/"), "1.20.3");
    EXPECT_EQ(read_game_version(dir / "Apps"),
              std::nullopt);  // "Vintagestory.APP" is no bundle name

    // The five fixed names are listed although none of them exists in this folder; the reader has
    // to cope with missing files. The sixth entry is the library found inside the bundle.
    const auto files = game_version_files(dir / "Games");
    EXPECT_EQ(texts({files.begin(), files.begin() + 5}),
              (Strings{(dir / "Games/Vintagestory.exe").string(),
                       (dir / "Games/VintagestoryAPI.dll").string(),
                       (dir / "Games/Vintagestory.dll").string(),
                       (dir / "Games/VintagestoryServer.exe").string(),
                       (dir / "Games/VintagestoryServer.dll").string()}));
    EXPECT_EQ(files.size(), 6u);
}

}  // namespace
}  // namespace tovrin
