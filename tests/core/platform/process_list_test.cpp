/*
 * Checks the process listing against real processes, not canned data. The tests start or fork a
 * child, take a snapshot with one of the two list functions, and search it by id. The plain list
 * must carry ids and names but no command lines, and the other must return entries just for the
 * ids it is given. A process that was stopped, or that has exited but is still a zombie, must
 * appear in neither.
 */
#include "core/platform/process_list.h"

#include <algorithm>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "fake_game_process.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using testing::FakeGameProcess;
using testing::TempDir;

// Returns a pointer into the vector passed in, or nullptr when no entry has the id. The pointer is
// valid only while that vector lives, so a call on a temporary list may only compare the result
// with nullptr in the same expression.
const ProcessInfo* find_id(const std::vector<ProcessInfo>& processes, std::uint32_t id) {
    const auto it = std::find_if(processes.begin(), processes.end(),
                                 [id](const ProcessInfo& p) { return p.id == id; });
    return it == processes.end() ? nullptr : &*it;
}

TEST(ProcessList, ListsRunningProcessesByIdAndName) {
    TempDir dir;
    FakeGameProcess game(dir.path(), "Vintagestory");
    ASSERT_TRUE(game.running());

    const auto processes = list_processes();
    const ProcessInfo* listed = find_id(processes, game.id());
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->name, "Vintagestory");
    EXPECT_TRUE(listed->command_line.empty()) << "the plain list reads no command lines";

    EXPECT_EQ(current_process_id(), static_cast<std::uint32_t>(::getpid()));
    EXPECT_NE(find_id(processes, current_process_id()), nullptr);
}

TEST(ProcessList, ReadsCommandLinesOfTheChosenProcessesOnly) {
    TempDir dir;
    FakeGameProcess host(dir.path(), "mono", {"/games/vs/Vintagestory.dll", "--with space"});
    FakeGameProcess other(dir.path(), "dotnet");
    ASSERT_TRUE(host.running());
    ASSERT_TRUE(other.running());

    // Two processes run, but only one id is asked for, so a size of 1 proves that the other was
    // left out.
    const std::uint32_t ids[] = {host.id()};
    const auto processes = list_processes_with_command_lines(ids);
    ASSERT_EQ(processes.size(), 1u);
    EXPECT_EQ(processes[0].id, host.id());
    EXPECT_EQ(processes[0].name, "mono");
    EXPECT_EQ(processes[0].command_line, host.command_line());
}

TEST(ProcessList, EndedProcessIsNotListed) {
    TempDir dir;
    FakeGameProcess game(dir.path(), "Vintagestory");
    ASSERT_TRUE(game.running());
    const std::uint32_t id = game.id();
    const std::uint32_t own = current_process_id();
    game.stop();

    EXPECT_EQ(find_id(list_processes(), id), nullptr);
    // The test's own process is asked for next to the ended one: a result of one entry then shows
    // that a dead id is skipped and does not empty the whole answer.
    const std::uint32_t ids[] = {id, own};
    const auto processes = list_processes_with_command_lines(ids);
    ASSERT_EQ(processes.size(), 1u) << "only the process that still runs";
    EXPECT_EQ(processes[0].id, own);
    EXPECT_FALSE(processes[0].command_line.empty());
}

TEST(ProcessList, ExitedProcessThatIsNotReapedYetIsNotListed) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child at once, without exit handlers or flushing, so it never runs on into
    // the test framework it inherited from the fork.
    if (child == 0) ::_exit(0);
    const auto id = static_cast<std::uint32_t>(child);
    // The child has exited once its stat shows it as a zombie; it stays one until it is reaped.
    for (int waited = 0; waited < 5000; ++waited) {
        // The stat line has the form "id (name) state ...". The name may itself contain a
        // parenthesis, so the search runs from the end for the last ')'; the state letter stands
        // two characters after it, past the space.
        const std::string stat = testing::read_file("/proc/" + std::to_string(id) + "/stat");
        const std::size_t close = stat.rfind(')');
        if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z') break;
        ::usleep(1000);
    }
    EXPECT_EQ(find_id(list_processes(), id), nullptr);
    const std::uint32_t ids[] = {id};
    EXPECT_TRUE(list_processes_with_command_lines(ids).empty());
    ::waitpid(child, nullptr, 0);
}

}  // namespace
}  // namespace tovrin
