/*
 * Checks how logging starts: the wording of the start line, the options drawn from environment
 * values, and the setup of the process logger. The first two tests call functions that take plain
 * values, so they need no real environment. The last runs the whole sequence in a child process,
 * then the parent reads the log file and the captured console output.
 */
#include "app/logging/log_setup.h"

#include <gtest/gtest.h>

#include "app/logging/log.h"
#include "child_process.h"
#include "logging_test_support.h"

namespace tovrin::log {
namespace {

namespace fs = std::filesystem;
using testing::log_file_names;
using testing::run_in_child;
using tovrin::testing::read_file;
using tovrin::testing::TempDir;

TEST(LogSetup, StartLine) {
    // Offsets are seconds east of UTC: 37800 is 10 * 3600 + 30 * 60, so +10:30.
    EXPECT_EQ(start_line_text(4242, "linux", "x86_64", 37800, true),
              "===== Tovrin 3.0.2 starting (pid 4242) on linux x86_64, local time is UTC+10:30, "
              "detailed logging on =====");
    EXPECT_EQ(start_line_text(7, "linux", "x86_64", -18000, false),
              "===== Tovrin 3.0.2 starting (pid 7) on linux x86_64, local time is UTC-05:00, "
              "detailed logging off =====");
}

TEST(LogSetup, OptionsFromTheEnvironment) {
    EXPECT_TRUE(console_colour_wanted(nullptr));
    EXPECT_TRUE(console_colour_wanted(""));
    EXPECT_FALSE(console_colour_wanted("1"));

    // A filter that names only tovrin_ui leaves other targets off, even at Info.
    const auto options = process_logger_options("/m", false, "tovrin_ui=trace", "1");
    EXPECT_EQ(options.log_dir, fs::path("/m/Logs"));
    EXPECT_FALSE(options.console_colour);
    EXPECT_TRUE(options.filter.enabled(Level::Trace, "tovrin_ui"));
    EXPECT_FALSE(options.filter.enabled(Level::Info, "tovrin_app"));

    // "loud" is not a level, so the detailed flag (true here) decides the filter instead.
    const auto fallback = process_logger_options("/m", true, "tovrin_ui=loud", nullptr);
    EXPECT_TRUE(fallback.console_colour);
    EXPECT_TRUE(fallback.filter.enabled(Level::Debug, "tovrin_app::state"));
}

// The process-wide logger is set up once per process, so this runs in a child.
TEST(LogSetup, InitLoggingInstallsTheProcessLoggerOnce) {
    TempDir temp;
    const auto manager = temp / "manager";
    const int status = run_in_child(temp / "stdout.txt", temp / "stderr.txt", [&] {
        ::unsetenv(filter_variable);
        ::setenv("NO_COLOR", "1", 1);
        // Separate exit codes tell the parent which of the two setup calls failed.
        if (!init_logging(manager, true).ok()) std::_Exit(3);
        log_start_lines(manager, true);
        debug("tovrin_app::state", "detailed {}", 1);
        debug("tovrin_ui", "not detailed");
        // A repeated call reports success but changes nothing: the folder "second" is not created,
        // and the Debug line below still passes although false was given.
        if (!init_logging(temp / "second", false).ok()) std::_Exit(4);
        debug("tovrin_core::mods", "still detailed");
        flush();
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    const auto names = log_file_names(manager / "Logs");
    ASSERT_EQ(names.size(), 1u);
    const auto log = read_file(manager / "Logs" / names[0]);
    EXPECT_NE(log.find(" INFO tovrin_app::logging: ===== Tovrin 3.0.2 starting (pid "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("detailed logging on =====\n"), std::string::npos);
    EXPECT_NE(
        log.find(" INFO tovrin_app::logging: Log folder: " + (manager / "Logs").string() + "\n"),
        std::string::npos);
    EXPECT_NE(log.find("DEBUG tovrin_app::state: detailed 1\n"), std::string::npos);
    EXPECT_EQ(log.find("not detailed"), std::string::npos);
    EXPECT_NE(log.find("DEBUG tovrin_core::mods: still detailed\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(temp / "second"));
    // Holds only because NO_COLOR is set in the child.
    EXPECT_EQ(read_file(temp / "stdout.txt"), log)
        << "the console carries the same lines, uncoloured";
}

}  // namespace
}  // namespace tovrin::log
