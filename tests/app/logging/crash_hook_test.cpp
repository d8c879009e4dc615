/*
 * Crashes are set off in forked children, and the parent then checks the wait status, the log file
 * and the captured output. Each CrashHook test hands its way of crashing to run_crash, which sets
 * up a logger and the hook in the child before calling it. The files under the temporary folder
 * are the only thing that comes back besides the status, and they are read once the child has
 * ended. The wording of a deliberate crash is also checked directly, without a child.
 */
#include "app/logging/crash_hook.h"

#include <regex>
#include <stdexcept>

#include <signal.h>
#include <sys/mman.h>

#include <gtest/gtest.h>

#include "app/logging/crash_text.h"
#include "app/logging/logger.h"
#include "child_process.h"
#include "logging_test_support.h"

namespace tovrin::log {
namespace {

namespace fs = std::filesystem;
using testing::log_file_names;
using testing::run_in_child;
using tovrin::testing::read_file;
using tovrin::testing::TempDir;

// A crashing child: logs into `logs` and to its standard output, installs the hook and runs
// `crash_action`.
class CrashHook : public ::testing::Test {
protected:
    // The result is the raw wait status, so callers have to take it apart with WIFEXITED,
    // WIFSIGNALED and their companions. The logger and the hook exist in the child alone, which
    // leaves the test process's own signal handling as it was.
    int run_crash(const std::function<void()>& crash_action) {
        return run_in_child(temp / "stdout.txt", temp / "stderr.txt", [&] {
            LoggerOptions options;
            options.log_dir = logs;
            auto* logger = new Logger(options);  // lives until the child ends
            // A line from before the crash lets a test check that earlier output is still in the
            // file afterwards.
            logger->write(Level::Info, "tovrin_app::test", "before the crash");
            install_crash_hook(*logger);
            crash_action();
        });
    }
    // Exactly one log file is expected. With none or several the text is empty, so the searches in
    // the tests fail instead of reading the wrong file.
    std::string log_text() const {
        const auto names = log_file_names(logs);
        return names.size() == 1 ? read_file(logs / names[0]) : "";
    }
    static std::size_t count_of(const std::string& text, const std::string& piece) {
        std::size_t count = 0;
        for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
            ++count;
        return count;
    }

    // This has to be declared before `logs`, whose initial value is built from it.
    TempDir temp;
    fs::path logs = temp / "Logs";
};

const std::regex crash_line_start(
    R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} ERROR tovrin_app::logging: Crash: )");

TEST_F(CrashHook, AbortIsLoggedWithAStackTraceAndThenKillsTheProcess) {
    // The hook may log the signal but must not swallow it: the status has to show death by
    // SIGABRT, not a normal exit.
    const int status = run_crash([] { ::raise(SIGABRT); });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    const auto log = log_text();
    const auto at = log.find("Crash: fatal signal SIGABRT\n");
    ASSERT_NE(at, std::string::npos) << log;
    std::smatch prefix;
    // The search goes back from the message to the line break before it, which gives the whole
    // line with its time, level and target.
    const std::string crash_line = log.substr(log.rfind('\n', at) + 1);
    // match_continuous ties the pattern to the start of the line, so nothing may stand before the
    // date.
    EXPECT_TRUE(std::regex_search(crash_line, prefix, crash_line_start,
                                  std::regex_constants::match_continuous));
    const auto trace = log.substr(at + std::string("Crash: fatal signal SIGABRT\n").size());
    EXPECT_GE(count_of(trace, "\n"), 2u) << "stack trace: " << trace;
    EXPECT_NE(read_file(temp / "stdout.txt").find("Crash: fatal signal SIGABRT"),
              std::string::npos);
}

TEST_F(CrashHook, AMemoryFaultNamesItsAddress) {
    // The page is mapped before the fork, so the child has it at the same address and the parent
    // knows which address to look for in the log. PROT_NONE makes any access to it fault.
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(page, MAP_FAILED);
    // The volatile access keeps the compiler from dropping a write whose result is never read.
    const int status = run_crash([page] { *static_cast<volatile int*>(page) = 1; });
    ::munmap(page, 4096);
    // Any end but a normal exit with code 0 will do here; the logged text below is what identifies
    // the signal.
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    char address[32];
    std::snprintf(address, sizeof address, "%p", page);
    EXPECT_NE(
        log_text().find(std::string("Crash: fatal signal SIGSEGV at address ") + address + "\n"),
        std::string::npos)
        << log_text();
}

TEST_F(CrashHook, AnUncaughtExceptionIsLoggedOnceAndTheStandardReportFollows) {
    const int status = run_crash([] {
        // Terminate is called from inside the handler, while the exception is still the current
        // one and can be examined. An exception that left the lambda would climb the child's copy
        // of the stack into GoogleTest, which catches exceptions by default.
        try {
            throw std::runtime_error("the mods folder vanished");
        } catch (...) {
            std::terminate();
        }
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    const auto log = log_text();
    EXPECT_NE(log.find("Crash: uncaught exception of type std::runtime_error:\n"
                       "the mods folder vanished\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(count_of(log, "Crash: "), 1u) << "the abort after it is not a second crash";
    EXPECT_NE(log.find("before the crash"), std::string::npos);
    EXPECT_NE(read_file(temp / "stderr.txt").find("std::runtime_error"), std::string::npos)
        << read_file(temp / "stderr.txt");
}

TEST_F(CrashHook, ADeliberateCrashNamesItsSourceLocationAndExitsWith101) {
    // The crash has to stay on the very next line, since this number is compared with the one in
    // the log. A line put between the two breaks the test.
    constexpr int crash_line = __LINE__ + 1;
    const int status = run_crash([] { crash("error while running Tovrin: no display"); });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 101) << status;
    const auto log = log_text();
    const auto at = log.find("Crash: panicked at ");
    ASSERT_NE(at, std::string::npos) << log;
    // The group captures the line number; the column may be any number. The final `.+` asks for
    // more text after the message, on a line of its own.
    const std::regex located(R"(Crash: panicked at .*crash_hook_test\.cpp:(\d+):\d+:\n)"
                             R"(error while running Tovrin: no display\n.+)");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(log.cbegin() + at, log.cend(), match, located)) << log;
    EXPECT_EQ(std::stoi(match[1]), crash_line);
    // Position 0 means the report opens the error output, with no time or level in front of it.
    EXPECT_EQ(read_file(temp / "stderr.txt").find("panicked at "), 0u);
}

TEST(CrashText, PanicTextWithAndWithoutMessage) {
    // The location is taken once and passed on explicitly, so the expected and the actual text
    // name the same place wherever these lines move.
    const auto here = std::source_location::current();
    const auto place = std::string(here.file_name()) + ":" + std::to_string(here.line()) + ":" +
                       std::to_string(here.column());
    // With no message, the colon and line break that would introduce it are left out too.
    EXPECT_EQ(panic_text("", here), "panicked at " + place);
    EXPECT_EQ(panic_text("boom", here), "panicked at " + place + ":\nboom");
}

}  // namespace
}  // namespace tovrin::log
