// `tovrin-devtool call` as a real process: the shell's answer for an unknown command, a run of
// several commands stopping at the first that fails, and the refusals of a wrong call.
#include <cstdio>
#include <string>
#include <utility>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

// Runs the devtool with `arguments` (shell words) in a home folder of its own, so the manager
// folder and its log land in a temporary folder; its standard output and exit status.
std::pair<std::string, int> run_devtool(const std::string& arguments) {
    const tovrin::testing::TempDir home;
    const std::string h = home.path().string();
    const std::string command = "HOME='" + h + "' XDG_CONFIG_HOME='" + h + "/.config' XDG_DATA_HOME='" +
                                h + "/.local/share' '" + TOVRIN_DEVTOOL + "' " + arguments;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {"", -1};
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(DevtoolCall, AnUnknownCommandIsRefusedAsTheShellRefusesIt) {
    EXPECT_EQ(run_devtool("call no_such_command '{}'"),
              std::make_pair(std::string("\"Command no_such_command not found\"\n"), 1));
    EXPECT_EQ(run_devtool("call 'List_mods '"),
              std::make_pair(std::string("\"Command List_mods  not found\"\n"), 1));
}

TEST(DevtoolCall, AWrongCallExitsWithTwo) {
    EXPECT_EQ(run_devtool("call get_environment '{not json' 2>/dev/null"),
              std::make_pair(std::string(), 2));
    EXPECT_EQ(run_devtool("call 2>/dev/null"), std::make_pair(std::string(), 2));
    // Nothing runs when any argument is wrong, wherever it stands.
    EXPECT_EQ(run_devtool("call '{}' 2>/dev/null"), std::make_pair(std::string(), 2));
    EXPECT_EQ(run_devtool("call no_such_command '{}' list_mods '{not json' 2>/dev/null"),
              std::make_pair(std::string(), 2));
}

TEST(DevtoolCall, SeveralCommandsRunInOrderAndStopAtTheFirstFailure) {
    const auto [out, status] = run_devtool("call app_info no_such_command '{}' app_info");
    EXPECT_EQ(status, 1);
    const auto first_line_end = out.find('\n');
    ASSERT_NE(first_line_end, std::string::npos) << out;
    EXPECT_EQ(out.substr(0, 1), "{") << out;  // app_info's answer, an object
    EXPECT_EQ(out.substr(first_line_end + 1), "\"Command no_such_command not found\"\n");
}

}  // namespace
