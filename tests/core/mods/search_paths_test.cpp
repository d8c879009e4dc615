// The search paths: the data folder's folders, `modPaths`, the client log, the filtering rules
// and the candidate entries, on a real fake data folder.
#include "core/mods/search_paths.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "zip_builder.h"

namespace tovrin::mods {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;
using tovrin::testing::TempDir;

ClientSettings settings_for(const fs::path& data, std::vector<std::string> mod_paths) {
    ClientSettings settings;
    settings.data_folder = data;
    settings.mod_paths = std::move(mod_paths);
    return settings;
}

TEST(NormalizePathLexically, PerPlatform) {
    struct Case {
        const char* path;
        Os os;
        const char* normalized;
    };
    const std::vector<Case> cases = {
        {"/a/./b//c/", Os::Linux, "/a/b/c"},
        {"/a/b/../c", Os::Linux, "/a/c"},
        {"/../a", Os::Linux, "/a"},
        {"../a/..", Os::Linux, ""},
        {"a\\b", Os::Linux, "a\\b"},  // a backslash is part of a Linux name
        {"C:/Games/./Vintage/../Mods/", Os::Windows, "C:\\Games\\Mods"},
        {"c:\\x", Os::Windows, "c:\\x"},
        {"C:rel\\..\\x", Os::Windows, "C:x"},
        {"\\\\server\\share\\Mods\\..\\M", Os::Windows, "\\\\server\\share\\M"},
        {"\\..\\x", Os::Windows, "\\x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(normalize_path_lexically(c.path, c.os).native(), c.normalized);
    }
}

TEST(PathCompareKey, FollowsThePlatform) {
    EXPECT_NE(path_compare_key("/d/Mods", Os::Linux), path_compare_key("/d/mods", Os::Linux));
    EXPECT_NE(path_compare_key("/d/Foo.zip", Os::Linux), path_compare_key("/d/foo.zip", Os::Linux));
    EXPECT_EQ(path_compare_key("C:\\D\\Mods", Os::Windows),
              path_compare_key("c:/d/mods", Os::Windows));
    EXPECT_EQ(path_compare_key("/D/ÜBER", Os::Macos), path_compare_key("/d/über", Os::Macos));
    EXPECT_NE(path_compare_key("/d/a\\b", Os::Macos), path_compare_key("/d/a/b", Os::Macos));
    EXPECT_EQ(path_compare_key(" /x ", Os::Windows), " /x ");  // nothing is trimmed
}

TEST(BuildModSearchPaths, DefaultsAndTheGameFolder) {
    const TempDir dir;
    const fs::path data = dir / "data";
    const fs::path game = dir / "game";
    fs::create_directories(data);

    // Empty modPaths with a game folder: the game's Mods is dropped, the data folder's kept once.
    EXPECT_EQ(build_mod_search_paths(settings_for(data, {}), game),
              (Paths{data / "Mods", data / "ModsByServer"}));
    // An entry of blanks only is no empty list: no default, nothing added.
    EXPECT_EQ(build_mod_search_paths(settings_for(data, {"   "}), game),
              (Paths{data / "Mods", data / "ModsByServer"}));
    // A relative entry is joined to the data folder, then to the game folder.
    EXPECT_EQ(build_mod_search_paths(settings_for(data, {" Extra "}), game),
              (Paths{data / "Mods", data / "ModsByServer", data / "Extra", game / "Extra"}));
    EXPECT_EQ(build_mod_search_paths(settings_for(data, {"Extra"}), std::nullopt),
              (Paths{data / "Mods", data / "ModsByServer", data / "Extra"}));
    // Absolute entries stand as they are; repeats by "." and ".." steps or a trailing separator
    // are one folder, and the first spelling is kept.
    const std::string elsewhere = (dir / "elsewhere").string();
    EXPECT_EQ(build_mod_search_paths(settings_for(data, {elsewhere + "/./", elsewhere + "/x/..",
                                                         data.string() + "/Mods/"}),
                                     std::nullopt),
              (Paths{data / "Mods", data / "ModsByServer", dir / "elsewhere"}));
    // On Linux letter case makes another folder.
    EXPECT_EQ(build_mod_search_paths(settings_for(data, {"mods"}), std::nullopt),
              (Paths{data / "Mods", data / "ModsByServer", data / "mods"}));
}

TEST(BuildModSearchPaths, BuiltinModsFolderOfAStandardInstallation) {
    const TempDir dir;
    const fs::path data = dir / "data";
    fs::create_directories(data);
    const fs::path builtin = dir / "opt/VintageStory/Mods";
    dir.write("opt/VintageStory/Mods/VSSurvivalMod.dll", "MZ");
    const fs::path own = dir / "home/vintagestory/mods";
    dir.write("home/vintagestory/mods/carryon.zip", "zip");
    const fs::path empty = dir / "empty/vintagestory/mods";
    fs::create_directories(empty);

    EXPECT_EQ(build_mod_search_paths(
                  settings_for(data, {builtin.string() + "/", own.string(), empty.string()}),
                  std::nullopt),
              (Paths{data / "Mods", data / "ModsByServer", own, empty}));
}

class GameLogTest : public ::testing::Test {
protected:
    fs::path log(const std::string& name, const std::string& text, std::int64_t time) {
        const auto path = dir.write("data/Logs/" + name, text);
        testing::set_modified(path, time);
        return path;
    }
    std::vector<fs::path> paths() { return read_game_log_mod_paths(dir / "data"); }

    TempDir dir;
};

TEST_F(GameLogTest, TheListAfterTheFirstHeader) {
    log("client-main.txt",
        "1.1.2025 10:00:00 [Notification] Starting\r\n"
        "1.1.2025 10:00:01 [Notification] Will Search The Following Paths For Mods:\r\n"
        "1.1.2025 10:00:01 [Notification]     /home/p/.config/VintagestoryData/Mods\r\n"
        "1.1.2025 10:00:01 [Notification]     /srv/more mods (Not found?)\r\n"
        "1.1.2025 10:00:01 [Notification]     C:\r\n"
        "1.1.2025 10:00:01 [Notification] Found 3 mods\r\n"
        "1.1.2025 10:00:01 [Notification]     /after/the/list\r\n"
        "[x] will search the following paths for mods:\n"
        "[x] /second/header\n",
        1000);
    EXPECT_EQ(paths(), (Paths{"/home/p/.config/VintagestoryData/Mods", "/srv/more mods", "C:"}));
}

TEST_F(GameLogTest, EndsOfTheList) {
    struct Case {
        const char* name;
        std::string after_header;
        Paths expected;
    };
    const std::vector<Case> cases = {
        {"empty line", "[a] /one\n[a]   \n[a] /two\n", {"/one"}},
        {"only the marker", "[a] /one\n[a] (Not found?)\n[a] /two\n", {"/one"}},
        {"end of file without line feed",
         "[a] /one\n[a] \\\\server\\mods",
         {"/one", "\\\\server\\mods"}},
        {"plain text", "[a] nothing here\n[a] /two\n", {}},
        {"bad bytes kept as replacement", "[a] /caf\xE9\n", {"/caf\uFFFD"}},
        // Lines are looked at up to 64 KiB; a longer one is no folder.
        {"a line longer than the cap",
         "[a] /one\n[a] /" + std::string(64 * 1024, 'a') + "\n[a] /two\n",
         {"/one"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log("client-main.txt", "[h] will search the following paths for mods:\n" + c.after_header,
            1000);
        EXPECT_EQ(paths(), c.expected);
    }
}

TEST_F(GameLogTest, WhichLogIsRead) {
    EXPECT_EQ(paths(), Paths{});  // no Logs folder
    log("notes.md", "[h] will search the following paths for mods:\n[h] /md\n", 5000);
    EXPECT_EQ(paths(), Paths{});  // no .txt or .log file

    const std::string header = "[h] will search the following paths for mods:\n";
    log("server-main.log", header + "[h] /server\n", 4000);
    EXPECT_EQ(paths(), Paths{"/server"});
    log("client-main.txt", header + "[h] /older-client\n", 1000);
    EXPECT_EQ(paths(), Paths{"/older-client"});  // a client-main log wins over a newer one
    log("Client-Main-2.log", header + "[h] /newer-client\n", 2000);
    EXPECT_EQ(paths(), Paths{"/newer-client"});  // of two client-main logs the newer
    // Only the first log is read, even when it lists nothing.
    log("client-main-3.txt", "no header\n", 3000);
    EXPECT_EQ(paths(), Paths{});
}

TEST_F(GameLogTest, LogFoldersJoinTheSearchPaths) {
    const fs::path data = dir / "data";
    log("client-main.txt",
        "[h] will search the following paths for mods:\n[h] " + (data / "Mods").string() +
            "\n[h] /from/the/log\n",
        1000);
    EXPECT_EQ(build_mod_search_paths(settings_for(data, {}), std::nullopt),
              (Paths{data / "Mods", data / "ModsByServer", "/from/the/log"}));
}

TEST(ListCandidateEntries, SortedPerFolderAndKeptOnce) {
    const TempDir dir;
    for (const char* name : {"b.zip", "apple.zip", "a.zip", "_x", "Zeta.cs", "ä.zip"})
        dir.write(std::string("one/") + name, "x");
    fs::create_directories(dir / "one/Apple");
    dir.write("two/a.zip", "x");
    dir.write("two/A.ZIP", "x");
    // The repeated folder adds nothing; a missing one is passed over.
    const Paths folders = {dir / "one", dir / "missing", dir / "two", dir / "one"};
    const Paths found = list_candidate_entries(folders);
    ASSERT_EQ(found.size(), 9u);
    const Paths first(found.begin(), found.begin() + 7);
    EXPECT_EQ(first,
              (Paths{dir / "one/_x", dir / "one/a.zip", dir / "one/Apple", dir / "one/apple.zip",
                     dir / "one/b.zip", dir / "one/Zeta.cs", dir / "one/ä.zip"}));
    // Names that differ only in case are two entries on Linux (their order is the listing's).
    const Paths last(found.begin() + 7, found.end());
    EXPECT_TRUE(last == (Paths{dir / "two/A.ZIP", dir / "two/a.zip"}) ||
                last == (Paths{dir / "two/a.zip", dir / "two/A.ZIP"}));
}

TEST(IsLogFile, NamesAndPreference) {
    EXPECT_FALSE(is_log_file("/l/x.md").has_value());
    EXPECT_FALSE(is_log_file("/l/txt").has_value());
    EXPECT_TRUE(is_log_file("/l/.log").has_value());
    EXPECT_TRUE(is_log_file("/l/A.TXT").has_value());
    EXPECT_TRUE(is_log_file("/l/CLIENT-MAIN.LOG")->preferred);
    EXPECT_FALSE(is_log_file("/l/server-main.log")->preferred);
    EXPECT_TRUE(holds_builtin_mod_files("/m/VSEssentials.dll"));
    EXPECT_TRUE(holds_builtin_mod_files("/m/vscreativemod-extra"));
    EXPECT_FALSE(holds_builtin_mod_files("/m/carryon.zip"));
}

}  // namespace
}  // namespace tovrin::mods
