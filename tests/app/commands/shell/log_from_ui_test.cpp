// Messages of the page in the manager's log: one line each, under `tovrin_ui`, at the level the
// page names, cut to 4000 characters.
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/logging/logger.h"
#include "app/commands/shell/page_log.h"
#include "shell_commands_fixture.h"

namespace tovrin::app::testing {
namespace {

// The whole lines the process-wide log receives while it lives, through a filter of `filter`.
class LineCapture {
public:
    // The file is opened for appending and its descriptor handed to the logger as its console, so
    // what the log writes can be read back from disk while the capture is still alive.
    explicit LineCapture(std::string_view filter)
        : path_(dir_ / "console.txt"),
          fd_(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644)),
          logger_(options(fd_, filter)),
          installed_(logger_) {}
    ~LineCapture() { ::close(fd_); }

    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        std::istringstream in(tovrin::testing::read_file(path_));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

private:
    // The filter text must be one that parses, because the result is dereferenced without a check.
    static log::LoggerOptions options(int fd, std::string_view filter) {
        log::LoggerOptions options;
        options.console_fd = fd;
        options.filter = *log::LevelFilter::parse(filter);
        return options;
    }
    // The order of these members matters: they are initialised from top to bottom, and each later
    // one uses an earlier one, from the folder through the path and descriptor to the logger and
    // its installation.
    tovrin::testing::TempDir dir_;
    std::filesystem::path path_;
    int fd_;
    log::Logger logger_;
    log::ScopedInstalledLogger installed_;
};

Reply log_from_page(const std::string& level, const std::string& message) {
    return call_with_opener(TempHome().state(), std::make_shared<RecordingOpener>(), "log_from_ui",
                            Json{{"level", level}, {"message", message}});
}

TEST(PageLogMessage, LineBreaksAreWrittenOutAndTheRestKept) {
    EXPECT_EQ(page_log_message("TypeError: x is undefined\n    at render (app.js:1:2)\r\nend"),
              "TypeError: x is undefined\\n    at render (app.js:1:2)\\r\\nend");
    // Backslashes already in the text are not doubled, so a typed backslash followed by n looks
    // the same in the log as a written-out line break.
    EXPECT_EQ(page_log_message("C:\\path\\to \t \u00e9"), "C:\\path\\to \t \u00e9");
    // The byte 0xff can't occur in UTF-8 and comes out as the replacement character, with the text
    // around it kept.
    EXPECT_EQ(page_log_message("bad \xff byte"), "bad \ufffd byte");
}

TEST(PageLogMessage, TheFirst4000CharactersAreKept) {
    std::string message;
    // The é takes two bytes, so the 4000 kept characters are 3999 * 2 + 1 = 7999 bytes. A limit
    // counted in bytes would stop after 2000 of them.
    for (int i = 0; i < 5000; ++i) message += i < 3999 ? "\u00e9" : "x";
    const std::string kept = page_log_message(message);
    std::string expected;
    for (int i = 0; i < 4000; ++i) expected += i < 3999 ? "\u00e9" : "x";
    EXPECT_EQ(kept, expected);  // characters, not bytes; nothing added at the cut
}

TEST(LogFromUi, EachLevelWritesOneLineUnderTheTargetOfThePage) {
    const LineCapture log("info");
    for (const char* level : {"error", "warn", "info"}) {
        // The line break in the message would start a second log line if it were written raw. The
        // count of three below shows that it isn't.
        const Reply reply = log_from_page(level, std::string("from ") + level + "\nforged line");
        ASSERT_TRUE(reply.ok);
        EXPECT_TRUE(reply.value.is_null());
    }
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].ends_with(" ERROR tovrin_ui: from error\\nforged line")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with("  WARN tovrin_ui: from warn\\nforged line")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with("  INFO tovrin_ui: from info\\nforged line")) << lines[2];
}

TEST(LogFromUi, ALevelTheFilterHoldsBackIsNotWritten) {
    const LineCapture log("warn");
    EXPECT_TRUE(log_from_page("info", "quiet").ok);
    EXPECT_TRUE(log_from_page("warn", "loud").ok);
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("WARN tovrin_ui: loud")) << lines[0];
}

TEST(LogFromUi, AnUnknownLevelIsAnArgumentError) {
    // The widest filter is used so that a missing line can't be put down to the filter: the call
    // itself must have been refused.
    const LineCapture log("trace");
    const Reply reply = log_from_page("debug", "text");
    ASSERT_FALSE(reply.ok);
    ASSERT_TRUE(reply.value.is_string());
    EXPECT_TRUE(reply.value.get<std::string>().starts_with(
        "invalid args `level` for command `log_from_ui`: "));
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("tovrin_ui:"), std::string::npos);
}

}  // namespace
}  // namespace tovrin::app::testing
