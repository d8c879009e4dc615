/*
 * Drives a Logger against real files in a temporary folder, with a settable clock and with console
 * and notices captured through descriptors. Each test builds options from the fixture, writes
 * lines, then reads back the daily file, the console or both. Together they cover line format,
 * escaping, filtering, colour, redaction, daily files with pruning, a folder that cannot be made,
 * and writes from many threads.
 */
#include "app/logging/logger.h"

#include <regex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "logging_test_support.h"

namespace tovrin::log {
namespace {

namespace fs = std::filesystem;
using testing::CapturedOutput;
using testing::FakeClock;
using testing::log_file_names;
using testing::make_daily_log_files;
using testing::ScopedTimeZone;
using testing::utc_time;
using tovrin::testing::read_file;
using tovrin::testing::TempDir;

// Splits at newlines and drops them; a final newline adds no empty entry, so the size equals the
// number of lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Member order matters: temp must exist before the paths and captures built from it, and is
// destroyed after the captures have closed their descriptors. The zone is fixed to UTC so that
// expected stamps match the clock's value unless a test overrides it.
class LoggerTest : public ::testing::Test {
protected:
    LoggerOptions options(bool colour = false) const {
        LoggerOptions o;
        o.log_dir = logs;
        o.console_fd = console.fd();
        o.console_colour = colour;
        o.notice_fd = notices.fd();
        // The returned function shares the clock's state, so a later clock.set() is seen by a
        // Logger that already exists.
        o.clock = clock.function();
        return o;
    }
    std::string log_text(const char* date) const {
        return read_file(logs / (std::string("tovrin.") + date + ".log"));
    }

    ScopedTimeZone zone{"UTC0"};
    TempDir temp;
    fs::path logs = temp / "manager" / "Logs";
    CapturedOutput console{temp / "stdout.txt"};
    CapturedOutput notices{temp / "stderr.txt"};
    FakeClock clock{utc_time(2025, 3, 1, 14, 5, 9, 123)};
};

TEST_F(LoggerTest, WritesTheSameLineToTheDailyFileAndTheConsole) {
    Logger logger(options());
    logger.write(Level::Info, "tovrin_app::state", "first");
    logger.write(Level::Warn, "tovrin_ui", "careful");
    const std::string expected =
        "2025-03-01 14:05:09.123  INFO tovrin_app::state: first\n"
        "2025-03-01 14:05:09.123  WARN tovrin_ui: careful\n";
    EXPECT_EQ(log_text("2025-03-01"), expected);
    EXPECT_EQ(console.text(), expected);
    EXPECT_EQ(logger.current_file(), logs / "tovrin.2025-03-01.log");
}

// Text from outside (a mod id, a file name, a reply) can neither add a line of its own to the log
// nor send escapes to a terminal.
TEST_F(LoggerTest, ControlCharactersAreEscapedWhereverTheTextCameFrom) {
    Logger logger(options());
    const std::string forged =
        "mod\n2026-12-31 10:00:00.000 ERROR tovrin_app::state: FORGED\r\t\x1b]0;T\x07\x01\x7f.";
    // write() keeps an entry on one line, so the newline inside the text comes out as a backslash
    // and n.
    logger.write(Level::Info, "tovrin_app::mods", "Switched " + forged + " on");
    // write_report() keeps newlines, since a report spans several lines, but still escapes other
    // control characters such as ESC.
    logger.write_report(Level::Error, "tovrin_app::logging", "Crash: boom\n  at frame\x1b[2J");
    const std::string expected =
        "2025-03-01 14:05:09.123  INFO tovrin_app::mods: Switched mod\\n2026-12-31 10:00:00.000 "
        "ERROR tovrin_app::state: FORGED\\r\\t\\x1b]0;T\\x07\\x01\\x7f. on\n"
        "2025-03-01 14:05:09.123 ERROR tovrin_app::logging: Crash: boom\n  at frame\\x1b[2J\n";
    EXPECT_EQ(log_text("2025-03-01"), expected);
    EXPECT_EQ(console.text(), expected);
}

TEST_F(LoggerTest, TheFilterDecidesForBothOutputs) {
    auto o = options();
    // Detailed logging lets Debug through for tovrin_core but not for tovrin_ui, and leaves Trace
    // off even for tovrin_app.
    o.filter = LevelFilter::for_detailed_logging(true);
    Logger logger(o);
    logger.write(Level::Debug, "tovrin_core::mods::status", "passes");
    logger.write(Level::Debug, "tovrin_ui", "filtered");
    logger.write(Level::Trace, "tovrin_app", "filtered");
    EXPECT_EQ(lines_of(log_text("2025-03-01")),
              std::vector<std::string>{
                  "2025-03-01 14:05:09.123 DEBUG tovrin_core::mods::status: passes"});
    EXPECT_EQ(lines_of(console.text()).size(), 1u);
    EXPECT_FALSE(logger.enabled(Level::Debug, "tovrin_ui"));
}

TEST_F(LoggerTest, ConsoleColourNeverReachesTheFile) {
    Logger logger(options(true));
    logger.write(Level::Error, "tovrin_app::x", "boom");
    // The stamp and target are dim and the level red; each is reset before the plain text that
    // follows.
    EXPECT_EQ(console.text(),
              "\x1b[2m2025-03-01 14:05:09.123\x1b[0m \x1b[31mERROR\x1b[0m "
              "\x1b[2mtovrin_app::x\x1b[0m: boom\n");
    EXPECT_EQ(log_text("2025-03-01"), "2025-03-01 14:05:09.123 ERROR tovrin_app::x: boom\n");
}

TEST_F(LoggerTest, LinesOfEarlierRunsTheSameDayStay) {
    { Logger(options()).write(Level::Info, "t", "run one"); }
    // The first Logger is already destroyed here, so the second has to append to an existing file
    // instead of truncating it.
    clock.set(utc_time(2025, 3, 1, 20));
    { Logger(options()).write(Level::Info, "t", "run two"); }
    EXPECT_EQ(lines_of(log_text("2025-03-01")).size(), 2u);
}

TEST_F(LoggerTest, TheFileIsNamedByTheUtcDateWhateverTheLocalZone) {
    // Overrides the fixture's UTC zone until the test ends. The stamp then reads 20:00 + 10:30 =
    // 06:30 on 2 March, while the file keeps the UTC date, 1 March.
    ScopedTimeZone ahead("XYZ-10:30");
    clock.set(utc_time(2025, 3, 1, 20, 0, 0, 5));  // already 2 March, 06:30, locally
    Logger logger(options());
    logger.write(Level::Info, "t", "late");
    EXPECT_EQ(log_text("2025-03-01"), "2025-03-02 06:30:00.005  INFO t: late\n");
}

TEST_F(LoggerTest, AcrossUtcMidnightTheNextFileStartsAndTheOldestGoes) {
    // Fourteen files, 14 to 27 February, already fill the limit, so each new day has to push one
    // out.
    const auto old = make_daily_log_files(logs, utc_time(2025, 2, 14), 14);  // up to 27 Feb
    clock.set(utc_time(2025, 2, 28, 23, 59, 59, 999));
    Logger logger(options());  // the oldest makes room for 28 February
    EXPECT_EQ(log_file_names(logs).size(), 14u);
    logger.write(Level::Info, "t", "before midnight");
    // The same Logger stays open across midnight; the first write after it switches files, and the
    // second must land in that same new file.
    clock.set(utc_time(2025, 3, 1));
    logger.write(Level::Info, "t", "after midnight");
    logger.write(Level::Info, "t", "later");

    EXPECT_NE(log_text("2025-02-28").find("before midnight"), std::string::npos);
    EXPECT_EQ(lines_of(log_text("2025-03-01")).size(), 2u);
    const auto names = log_file_names(logs);
    EXPECT_EQ(names.size(), 14u);
    // 14 February went when the Logger opened 28 February, and 15 February when 1 March began,
    // which keeps the count at 14.
    EXPECT_EQ(std::count(names.begin(), names.end(), old[0]), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), old[1]), 0);  // made room for the new day
    EXPECT_EQ(logger.current_file(), logs / "tovrin.2025-03-01.log");
    EXPECT_EQ(notices.text(), "");
}

TEST_F(LoggerTest, SecondStartTheSameDayPrunesNothingMore) {
    make_daily_log_files(logs, utc_time(2025, 2, 16), 13);     // 16 Feb … 28 Feb
    Logger(options()).write(Level::Info, "t", "first start");  // opens 1 March: 14 files
    ASSERT_EQ(log_file_names(logs).size(), 14u);
    // Today's file is already among the 14, so it must not be counted again as a new one;
    // otherwise 16 February would be removed.
    Logger(options()).write(Level::Info, "t", "second start");
    EXPECT_EQ(log_file_names(logs).size(), 14u);
    EXPECT_TRUE(fs::exists(logs / "tovrin.2025-02-16.log"));
}

TEST_F(LoggerTest, ALogFolderThatCannotBeMadeLeavesTheConsoleAlone) {
    // A plain file sits where the folder should be, so creating the directory fails whatever the
    // user's permissions.
    temp.write("manager/Logs", "a file in the way");
    Logger logger(options());
    logger.write(Level::Info, "tovrin_app::state", "still logged");
    EXPECT_FALSE(logger.has_file_output());
    EXPECT_EQ(logger.current_file(), std::nullopt);
    const auto lines = lines_of(console.text());
    // The failure is itself logged to the console as a warning, ahead of the line the test writes.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "2025-03-01 14:05:09.123  WARN tovrin_app::logging: Could not open the log "
              "file in " +
                  logs.string() + ": Not a directory (os error 20)");
    EXPECT_EQ(lines[1], "2025-03-01 14:05:09.123  INFO tovrin_app::state: still logged");
}

TEST_F(LoggerTest, SecretsNeverReachAnyOutput) {
    Logger logger(options());
    // Only the value is masked; the parameter's name and the text after it stay readable.
    logger.write(Level::Info, "tovrin_core::http", "POST https://h/token?key=AIza123 failed");
    EXPECT_EQ(lines_of(log_text("2025-03-01"))[0],
              "2025-03-01 14:05:09.123  INFO tovrin_core::http: POST "
              "https://h/token?key=<redacted> failed");
    EXPECT_EQ(console.text().find("AIza123"), std::string::npos);
}

TEST_F(LoggerTest, LinesOfManyThreadsNeverInterleave) {
    Logger logger(options());
    constexpr int threads = 8, lines_each = 300;
    std::vector<std::thread> writers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while the threads run.
        writers.emplace_back([&logger, t] {
            const std::string payload(200, static_cast<char>('a' + t));
            for (int i = 0; i < lines_each; ++i)
                logger.write(Level::Info, "tovrin_app::t", payload + std::to_string(i));
        });
    }
    // Joining comes before the file is read, so all lines are written by then; destroying an
    // unjoined std::thread would end the process.
    for (auto& w : writers) w.join();
    // One captured letter plus 199 repeats matches a payload of 200 equal letters, so a line
    // holding a piece of another thread's payload fails.
    const std::regex whole_line(
        R"(2025-03-01 14:05:09\.123  INFO tovrin_app::t: ([a-h])\1{199}\d+)");
    const auto lines = lines_of(log_text("2025-03-01"));
    // 8 * 300 = 2400 lines: the count catches lost or split lines, the pattern mixed ones.
    ASSERT_EQ(lines.size(), std::size_t(threads * lines_each));
    for (const auto& line : lines) ASSERT_TRUE(std::regex_match(line, whole_line)) << line;
}

}  // namespace
}  // namespace tovrin::log
