/*
 * Checks how a running game is found in a list of processes. The table tests pass hand-made
 * ProcessInfo lists to the separate steps: scan_process_names looks for the game by process name
 * and gathers runtime hosts on the way, find_game_host then searches the command lines of those
 * hosts for the game file, and find_game_in_folder accepts only a game started from a given
 * folder. The tests at the end start real child processes through FakeGameProcess and run the same
 * two passes on the live process list, which has to be read while the child is still running.
 */
#include "core/platform/game_running.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "fake_game_process.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using testing::FakeGameProcess;
using testing::TempDir;

// Plays the id of the calling process in the table tests. Rows that are not about skipping
// ourselves use other ids, so a match there cannot be lost to the own-process rule.
constexpr std::uint32_t kOwnId = 4242;

ProcessInfo process(std::uint32_t id, std::string name,
                    std::vector<std::string> command_line = {}) {
    return ProcessInfo{id, std::move(name), std::move(command_line)};
}

// The suffix goes only when it ends the name, so "game.exe.bak" stays whole. The dot belongs to
// it: ".exe" leaves an empty stem, while "exe" is kept as a name.
TEST(GameRunning, StemDropsOnlyAFinalExeAndLowerCases) {
    EXPECT_EQ(process_stem("Vintagestory.exe"), "vintagestory");
    EXPECT_EQ(process_stem("VINTAGESTORY.EXE"), "vintagestory");
    EXPECT_EQ(process_stem("Vintagestory"), "vintagestory");
    EXPECT_EQ(process_stem("VintagestoryServer.exe"), "vintagestoryserver");
    EXPECT_EQ(process_stem("game.exe.bak"), "game.exe.bak");
    EXPECT_EQ(process_stem(".exe"), "");
    EXPECT_EQ(process_stem("exe"), "exe");
}

// Both slash and backslash separate folders, whatever system the test runs on, and only the text
// after the last separator is compared, ignoring case. That text has to be the complete file name
// with .dll or .exe: "Vintagestory.dll/" leaves nothing after the separator, and
// "--dll=Vintagestory.dll" has no separator, so its prefix spoils the match.
TEST(GameRunning, CommandLinePartNamesTheGameFileWhateverTheFolder) {
    struct Case {
        const char* part;
        bool names_game;
    };
    const Case cases[] = {
        {"Vintagestory.dll", true},
        {"vintagestory.exe", true},
        {"/home/p/.local/share/vintagestory/Vintagestory.dll", true},
        {"C:\\Games\\Vintagestory\\VINTAGESTORY.EXE", true},
        {"C:/Games\\Vintagestory/Vintagestory.Exe", true},
        {"/opt/vintagestory\\vintagestory.dll", true},
        {"Vintagestory.dll.config", false},
        {"VintagestoryLib.dll", false},
        {"VintagestoryServer.dll", false},
        {"/opt/Vintagestory.dll/other.dll", false},
        {"Vintagestory", false},
        {"--dll=Vintagestory.dll", false},
        {"Vintagestory.dll/", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(names_game_file(c.part), c.names_game) << c.part;
}

// Names are compared by whole stem, so "monodevelop" is no host although it starts with "mono".
// The scan stops at the first game: in the row with ids 20 to 24 the game is 23, so 20, 21 and 22
// are remembered and the "dotnet" with id 24 is not reached.
TEST(GameRunning, FirstPassFindsTheGameByNameAndRemembersHosts) {
    struct Case {
        const char* what;
        std::vector<ProcessInfo> processes;
        std::optional<RunningGame> game;
        std::vector<std::uint32_t> hosts;
    };
    const Case cases[] = {
        {"game on Windows",
         {process(4, "explorer.exe"), process(900, "Vintagestory.exe")},
         RunningGame{"Vintagestory.exe", 900},
         {}},
        {"game on Linux, no .exe, any case",
         {process(10, "bash"), process(11, "VINTAGESTORY")},
         RunningGame{"VINTAGESTORY", 11},
         {}},
        {"the server is not the game",
         {process(12, "VintagestoryServer.exe"), process(13, "VintagestoryServer")},
         std::nullopt,
         {}},
        {"our own process is skipped", {process(kOwnId, "Vintagestory")}, std::nullopt, {}},
        {"hosts remembered in order until the game ends the scan",
         {process(20, "dotnet.exe"), process(21, "Mono-SGen"), process(22, "mono"),
          process(23, "Vintagestory"), process(24, "dotnet")},
         RunningGame{"Vintagestory", 23},
         {20, 21, 22}},
        {"hosts only",
         {process(30, "DOTNET.EXE"), process(31, "monodevelop"), process(32, "mono.exe")},
         std::nullopt,
         {30, 32}},
        {"the first game met wins",
         {process(40, "vintagestory"), process(41, "Vintagestory.exe")},
         RunningGame{"vintagestory", 40},
         {}},
        {"a name that is not UTF-8 is repaired",
         {process(50, "Vintagestory"), process(51, "x\xFF")},
         RunningGame{"Vintagestory", 50},
         {}},
        {"nothing", {}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const NameScan scan = scan_process_names(c.processes, kOwnId);
        // The expected name is the one from the process list, with its case and its .exe, not the
        // lower-case stem used for matching.
        EXPECT_EQ(scan.game, c.game) << c.what;
        EXPECT_EQ(scan.host_candidates, c.hosts) << c.what;
    }
}

// The byte FF cannot occur in UTF-8 and is replaced by U+FFFD, whose UTF-8 bytes are EF BF BD. The
// repair adds a character instead of dropping the byte, so a damaged name does not turn into the
// game's name.
TEST(GameRunning, ReportedNameIsValidText) {
    const NameScan scan = scan_process_names({process(1, "\xFFVintagestory")}, kOwnId);
    EXPECT_FALSE(scan.game) << "the replacement character is part of the stem";
    // The candidate id is given by hand because the first pass would not remember this damaged
    // name as a host. find_game_host goes by id and command line and does not check the name
    // again.
    const auto host = find_game_host({7}, {process(7, "dotnet\xFF", {"x", "Vintagestory.dll"})});
    ASSERT_TRUE(host);
    EXPECT_EQ(host->name, "dotnet\xEF\xBF\xBD");
}

// Candidates are joined to the second list by id. An id that is gone from that list is passed
// over, so {8, 9} still gives 9, and the candidate order decides between two matches: {12, 11}
// gives 12 although 11 is listed first.
TEST(GameRunning, SecondPassFindsTheHostThatRunsTheGame) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> candidates;
        std::vector<ProcessInfo> with_command_lines;
        std::optional<RunningGame> game;
    };
    const Case cases[] = {
        {"dotnet on Windows with a full path",
         {5},
         {process(5, "dotnet.exe",
                  {"C:\\Program Files\\dotnet\\dotnet.exe",
                   "C:\\Games\\Vintagestory\\Vintagestory.dll"})},
         RunningGame{"dotnet.exe", 5}},
        {"mono on Linux",
         {6},
         {process(6, "mono", {"/usr/bin/mono", "/opt/vintagestory/VintageStory.exe", "-x"})},
         RunningGame{"mono", 6}},
        {"another .NET program",
         {7},
         {process(7, "dotnet", {"dotnet", "Other.dll", "vintagestory.dll.config"})},
         std::nullopt},
        {"the host ended between the passes",
         {8, 9},
         {process(9, "mono", {"mono", "Vintagestory.exe"})},
         RunningGame{"mono", 9}},
        {"all hosts ended", {10}, {}, std::nullopt},
        {"candidates in the order remembered, not the order listed",
         {12, 11},
         {process(11, "dotnet", {"dotnet", "Vintagestory.dll"}),
          process(12, "mono", {"mono", "Vintagestory.exe"})},
         RunningGame{"mono", 12}},
        {"a listed process that was not a candidate is ignored",
         {13},
         {process(13, "dotnet", {"dotnet"}), process(14, "dotnet", {"dotnet", "Vintagestory.dll"})},
         std::nullopt},
        {"an unreadable command line counts as empty", {15}, {process(15, "mono")}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find_game_host(c.candidates, c.with_command_lines), c.game) << c.what;
}

// The live list holds whatever else runs on this machine, so these tests look only at their own
// children when they check which process was found.
std::vector<ProcessInfo> only(const std::vector<ProcessInfo>& processes, std::uint32_t id) {
    std::vector<ProcessInfo> kept;
    // A child that has ended gives an empty list here, so a later scan simply finds nothing.
    std::copy_if(processes.begin(), processes.end(), std::back_inserter(kept),
                 [id](const ProcessInfo& p) { return p.id == id; });
    return kept;
}

// Paths are compared by component after "." and ".." are resolved:
// "/runs/a/./game/../Vintagestory" becomes "/runs/a/Vintagestory" and counts, while "/runs/ab/x"
// only shares its first letters with the folder. For a process with the game's name, a file in the
// folder is enough, even as a later argument. For a host, that argument must also name the game
// file, so Other.dll is refused.
TEST(GameRunning, FolderCheckCountsOnlyGamesWhoseCommandLineIsInsideTheFolder) {
    struct Case {
        const char* what;
        std::vector<ProcessInfo> processes;
        std::optional<std::uint32_t> found;
    };
    const Case cases[] = {
        {"the game started from the folder",
         {process(7, "Vintagestory", {"/runs/a/Vintagestory", "--dataPath", "/x"})},
         7},
        {"a script game whose file is in a sub-folder",
         {process(7, "Vintagestory", {"/usr/bin/python3", "/runs/a/game/Vintagestory"})},
         7},
        {"the game of another run",
         {process(7, "Vintagestory", {"/runs/b/Vintagestory"}),
          process(8, "Vintagestory", {"/runs/a/./game/../Vintagestory"})},
         8},
        {"a folder whose name only starts like it",
         {process(7, "Vintagestory", {"/runs/ab/x"})},
         std::nullopt},
        {"the folder itself is no file in it",
         {process(7, "Vintagestory", {"/runs/a"})},
         std::nullopt},
        {"a host running the game from the folder",
         {process(7, "dotnet", {"/usr/bin/dotnet", "/runs/a/Vintagestory.dll"})},
         7},
        {"a host running another program from the folder",
         {process(7, "dotnet", {"/usr/bin/dotnet", "/runs/a/Other.dll"})},
         std::nullopt},
        {"this process", {process(kOwnId, "Vintagestory", {"/runs/a/Vintagestory"})}, std::nullopt},
        {"another program in the folder", {process(7, "bash", {"/runs/a/run.sh"})}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto game = find_game_in_folder(c.processes, kOwnId, "/runs/a/");
        // Only the id is compared, which is enough to tell the processes of a row apart.
        EXPECT_EQ(game ? std::optional(game->id) : std::nullopt, c.found) << c.what;
    }
}

TEST(GameRunning, FindsTheRunningGameExecutable) {
    TempDir dir;
    // Declared after dir so that it is destroyed first: the child is killed while the folder
    // holding its executable still exists.
    FakeGameProcess game(dir.path(), "Vintagestory");
    // A failed start leaves the pid at -1, which id() would return as 4294967295, so the test must
    // end here.
    ASSERT_TRUE(game.running());

    const NameScan scan =
        scan_process_names(only(list_processes(), game.id()), current_process_id());
    EXPECT_EQ(scan.game, (RunningGame{"Vintagestory", game.id()}));

    // This looks at the whole machine, so only a positive answer can be expected. A game that
    // somebody else is running would make a check for false fail.
    EXPECT_TRUE(is_game_running());
    // The assignment stops compiling if find_running_game no longer fits the probe type.
    const GameProcessProbe probe = find_running_game;
    EXPECT_TRUE(probe());
}

// Both children are hosts to the first pass, because it sees only the names "mono" and "dotnet".
// Their arguments must separate them in the second pass.
TEST(GameRunning, FindsTheGameRunByAHostAndNotOtherHostedPrograms) {
    TempDir dir;
    FakeGameProcess game_host(dir.path(), "mono", {"/srv/games/VS/Vintagestory.dll"});
    FakeGameProcess other_host(dir.path(), "dotnet", {"/srv/tools/Other.dll"});
    ASSERT_TRUE(game_host.running());
    ASSERT_TRUE(other_host.running());

    for (const FakeGameProcess* host : {&game_host, &other_host}) {
        const NameScan scan =
            scan_process_names(only(list_processes(), host->id()), current_process_id());
        ASSERT_FALSE(scan.game);
        ASSERT_EQ(scan.host_candidates, std::vector<std::uint32_t>{host->id()});
        // Command lines are requested for the remembered ids only, as a second look at the system
        // after the name scan.
        const auto found = find_game_host(scan.host_candidates,
                                          list_processes_with_command_lines(scan.host_candidates));
        if (host == &game_host)
            EXPECT_EQ(found, (RunningGame{"mono", host->id()}));
        else
            EXPECT_FALSE(found);
    }
    EXPECT_TRUE(is_game_running());
}

TEST(GameRunning, HostThatEndedIsNotFound) {
    TempDir dir;
    FakeGameProcess host(dir.path(), "dotnet", {"Vintagestory.dll"});
    ASSERT_TRUE(host.running());
    // The id is taken before stop(), which resets the pid to -1. stop() also reaps the child, so
    // the second pass meets an id that has left the process list.
    const std::vector<std::uint32_t> candidates = {host.id()};
    host.stop();
    EXPECT_FALSE(find_game_host(candidates, list_processes_with_command_lines(candidates)));
}

}  // namespace
}  // namespace tovrin
