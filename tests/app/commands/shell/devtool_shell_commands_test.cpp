// The shell commands in `tovrin-devtool call`, a run without the window: the package
// information answers, and nothing is ever opened.
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

// Runs the devtool with `arguments` (shell words) in the home folder `home`; its standard output
// and exit status.
std::pair<std::string, int> run_devtool(const tovrin::testing::TempDir& home,
                                        const std::string& arguments) {
    const std::string h = home.path().string();
    const std::string command = "HOME='" + h + "' XDG_CONFIG_HOME='" + h +
                                "/.config' XDG_DATA_HOME='" + h + "/.local/share' '" +
                                TOVRIN_DEVTOOL + "' " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {"", -1};
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(DevtoolShellCommands, AppInfoAnswersThePackage) {
    const tovrin::testing::TempDir home;
    EXPECT_EQ(run_devtool(home, "call app_info"),
              std::make_pair(std::string(R"({"name":"Tovrin","version":"3.0.2"})"
                                         "\n"),
                             0));
}

TEST(DevtoolShellCommands, OpeningIsRefusedWithoutTheWindow) {
    const tovrin::testing::TempDir home;
    EXPECT_EQ(run_devtool(home, R"(call open_url '{"url":"https://example.org/"}')"),
              std::make_pair(std::string(R"({"message":"nothing can be opened without the )"
                                         R"(manager's window"})"
                                         "\n"),
                             1));
    // The folder is still created first, as the window would.
    const auto [out, status] =
        run_devtool(home, R"(call open_known_folder '{"folder":"worldBackups"}')");
    const std::filesystem::path folder = home / ".local/share/tovrin/World Backups";
    EXPECT_EQ(out, R"({"message":"Could not open )" + folder.string() +
                       R"(: nothing can be opened without the manager's window"})"
                       "\n");
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
