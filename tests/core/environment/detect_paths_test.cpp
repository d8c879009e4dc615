/*
 * Checks how candidate folders are listed for each system and how repeats are removed. No files
 * are created: a hand-filled PlatformFolders or a list of paths goes in, and the resulting order
 * is compared as text. Windows paths are ordinary strings here, and the parts appended to them are
 * joined with the host's slash, hence expected values such as "D:\Tools/data".
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/environment/detect_candidates.h"
#include "core/environment/path_dedupe.h"

namespace tovrin {
namespace {

using Paths = std::vector<std::filesystem::path>;
using Strings = std::vector<std::string>;

// Paths are compared as strings because path equality goes by components and would take "/a//b"
// for "/a/b", hiding which spelling was kept.
Strings texts(const Paths& paths) {
    Strings out;
    for (const auto& path : paths) out.push_back(path.string());
    return out;
}

// The first of several equal paths stays, in its own spelling. "/a/b", "/a//b/" and "/a/./b" leave
// just "/a/b", while the relative "a/b" is a different path. On Windows "c:/Program Files\"
// repeats "C:\Program Files", but "C:\program files" is kept, since letter case is ignored only
// for the drive.
TEST(DedupePaths, ComparesComponentsByTheSystemsRule) {
    struct Case {
        const char* name;
        Os os;
        Strings given;
        Strings kept;
    };
    const std::vector<Case> cases = {
        {"separators and dot components",
         Os::Linux,
         {"/a/b", "/a//b/", "/a/./b", "a/b"},
         {"/a/b", "a/b"}},
        {"letter case counts on Linux",
         Os::Linux,
         {"/data/Mods", "/data/mods"},
         {"/data/Mods", "/data/mods"}},
        {"a backslash is a name character on Linux",
         Os::Linux,
         {"C:\\Games", "C:/Games"},
         {"C:\\Games", "C:/Games"}},
        {"both separators and the drive letter on Windows",
         Os::Windows,
         {"C:\\Program Files", "c:/Program Files\\", "C:\\program files"},
         {"C:\\Program Files", "C:\\program files"}},
        {"a network path is not the drive's root",
         Os::Windows,
         {"\\\\srv\\share", "\\srv\\share"},
         {"\\\\srv\\share", "\\srv\\share"}},
        {"dot-dot is not resolved", Os::Linux, {"/a/b/..", "/a"}, {"/a/b/..", "/a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(texts(dedupe_paths(Paths(c.given.begin(), c.given.end()), c.os)), c.kept);
    }
}

// The two program folders differ only in the trailing separator, and the executable's folder is
// also the working folder, so each pair adds its candidates once.
TEST(Candidates, WindowsInTheirOrderWithoutRepeats) {
    PlatformFolders f;
    f.os = Os::Windows;
    f.program_files = {"C:\\Program Files", "C:\\Program Files\\"};  // x86 naming the same folder
    f.roaming_app_data = "C:\\Users\\p\\AppData\\Roaming";
    f.local_app_data = "C:\\Users\\p\\AppData\\Local";
    f.exe_dir = "D:\\Tools";
    f.current_dir = "D:\\Tools";
    f.vintage_story_env = "E:\\VS";
    // The data folder list does not use vintage_story_env, while the game folder list below starts
    // with it.
    EXPECT_EQ(texts(data_folder_candidates(f)),
              (Strings{"C:\\Users\\p\\AppData\\Roaming/VintagestoryData",
                       "C:\\Users\\p\\AppData\\Local/VintagestoryData",
                       "D:\\Tools/VintagestoryData", "D:\\Tools/data", "C:\\Games/VintagestoryData",
                       "D:\\Games/VintagestoryData", "C:\\Program Files/VintagestoryData"}));
    EXPECT_EQ(
        texts(game_folder_candidates(f)),
        (Strings{"E:\\VS", "D:\\Tools", "D:\\Tools/VSFOLDER", "C:\\Program Files/Vintagestory",
                 "C:\\Users\\p\\AppData\\Roaming/Vintagestory",
                 "C:\\Users\\p\\AppData\\Local/Vintagestory", "C:\\Games/Vintagestory",
                 "D:\\Games/Vintagestory"}));
}

// A folder missing from the snapshot adds no candidates, so each list shows what the folders that
// are set contribute.
TEST(Candidates, LinuxAndMacosOnlyFromKnownFolders) {
    PlatformFolders linux_folders;
    linux_folders.os = Os::Linux;
    linux_folders.home = "/home/p";
    linux_folders.local_app_data = "/home/p/.local/share";
    // local_app_data is set but adds no data folder on Linux; only the Flatpak folder below home
    // remains.
    EXPECT_EQ(texts(data_folder_candidates(linux_folders)),
              (Strings{"/home/p/.var/app/at.vintagestory.VintageStory/config/VintagestoryData"}));
    // Both spellings below .local/share are listed because letter case counts on Linux. The last
    // three are fixed system folders that depend on no field of the snapshot.
    EXPECT_EQ(texts(game_folder_candidates(linux_folders)),
              (Strings{"/home/p/.local/share/vintagestory", "/home/p/.local/share/Vintagestory",
                       "/home/p/vintagestory", "/home/p/ApplicationData/vintagestory",
                       "/opt/vintagestory", "/usr/share/vintagestory", "/usr/lib/vintagestory"}));

    PlatformFolders mac;
    mac.os = Os::Macos;
    mac.home = "/Users/p";
    mac.roaming_app_data = "/Users/p/Library/Application Support";
    mac.exe_dir = "/Applications/Tovrin.app/Contents/MacOS";
    EXPECT_EQ(texts(data_folder_candidates(mac)),
              (Strings{"/Users/p/Library/Application Support/VintagestoryData",
                       "/Applications/Tovrin.app/Contents/MacOS/VintagestoryData",
                       "/Applications/Tovrin.app/Contents/MacOS/data"}));
    // The executable's folder is a candidate itself, so a manager placed beside the game finds it.
    // The bundles follow, first from the shared Applications folder and then from the one in home.
    EXPECT_EQ(texts(game_folder_candidates(mac)),
              (Strings{"/Applications/Tovrin.app/Contents/MacOS",
                       "/Applications/Tovrin.app/Contents/MacOS/VSFOLDER",
                       "/Applications/Vintagestory.app", "/Applications/Vintage Story.app",
                       "/Users/p/Applications/Vintagestory.app",
                       "/Users/p/Applications/Vintage Story.app"}));
}

}  // namespace
}  // namespace tovrin
