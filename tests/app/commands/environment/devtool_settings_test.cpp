// `tovrin-devtool call` as a real process in a fresh home: the answer on standard output, the
// settings file it changes, and the log file it leaves in the manager folder with the start
// line, the environment summary and each call's line at its level.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "app/state/state_fixture.h"
#include "core/json/json.h"

namespace tovrin::app::testing {
namespace {

namespace fs = std::filesystem;

// Runs the devtool in `home` with `arguments` (shell words); its standard output and exit status.
std::pair<std::string, int> run_devtool(const fs::path& home, const std::string& arguments) {
    const std::string command =
        "env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u TOVRIN_LOG "
        "-u VINTAGE_STORY HOME='" +
        home.string() + "' '" + TOVRIN_DEVTOOL + "' " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {"", -1};
    std::string out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = pclose(pipe);
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// The lines of the one log file in the manager folder's "Logs".
std::vector<std::string> log_lines(const fs::path& manager_dir) {
    std::vector<std::string> lines;
    for (const auto& entry : fs::directory_iterator(manager_dir / "Logs")) {
        std::istringstream in(tovrin::testing::read_file(entry.path()));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    return lines;
}

std::size_t count_containing(const std::vector<std::string>& lines, const std::string& text) {
    std::size_t n = 0;
    for (const auto& line : lines) n += line.find(text) != std::string::npos;
    return n;
}

TEST(DevtoolSettingsRun, AFreshHomeGetsTheEnvironmentTheSettingsAndTheLog) {
    tovrin::testing::TempDir home;
    const fs::path manager_dir = home / ".local/share/tovrin";

    const auto [environment, status] = run_devtool(home.path(), "call get_environment '{}'");
    ASSERT_EQ(status, 0) << environment;
    const auto answer = json::parse_json(environment);
    ASSERT_TRUE(answer.ok()) << environment;
    EXPECT_EQ((*answer)["os"], "linux");
    EXPECT_EQ((*answer)["managerDir"]["path"], manager_dir.string());

    const auto changed = run_devtool(
        home.path(), "call update_more_preferences '{\"patch\":{\"verboseLogging\":true}}'");
    ASSERT_EQ(changed.second, 0) << changed.first;
    const auto settings = load_settings(manager_dir);
    ASSERT_TRUE(settings.ok());
    EXPECT_TRUE(settings->verbose_logging);
    // Detailed logging starts with the next run.
    ASSERT_EQ(run_devtool(home.path(), "call get_environment").second, 0);

    const auto lines = log_lines(manager_dir);
    EXPECT_EQ(count_containing(lines, "INFO tovrin_app::logging: ===== Tovrin 3.0.2 starting"), 3u);
    EXPECT_EQ(
        count_containing(lines, " INFO tovrin_app::logging: Environment: profile 'Default', "), 3u)
        << "each run logs its first load";
    EXPECT_EQ(count_containing(lines, "Command get_environment {}"), 1u)
        << "a debug line, recorded only with detailed logging";
    EXPECT_EQ(count_containing(lines, "DEBUG tovrin_app::logging: Command get_environment {}"), 1u);
    EXPECT_EQ(count_containing(lines,
                               " INFO tovrin_app::logging: Command update_more_preferences "
                               "{\"patch\":{\"verboseLogging\":true}}"),
              1u);
}

}  // namespace
}  // namespace tovrin::app::testing
