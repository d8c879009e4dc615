// The play-session scan over real log files in a temporary data folder, and the folding of long
// sessions into the remembered state.
#include <gtest/gtest.h>

#include "core/sessions/play_sessions.h"
#include "core/sessions/usage_prompt.h"
#include "support/temp_dir.h"

namespace tovrin::sessions {
namespace {

// 19732 days of 86400 seconds after 1 January 1970. The expected starts are this value plus plain
// second offsets, so the stamps in the logs are read as they stand, without a time zone shift.
constexpr std::int64_t day_2024_01_10 = 19732LL * 86400;  // 10.01.2024 00:00:00

// This line and the next build the two log lines that open and close a session: a stamp at the
// head of the line and a fixed marker text after it.
std::string start(const std::string& stamp) { return stamp + " [Notification] Received level finalize\n"; }
std::string stop(const std::string& stamp) { return stamp + " [Notification] Exiting current game\n"; }

TEST(PlaySessions, FindsLongSessionsInOneLog) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::int64_t> starts;
    };
    // A session counts from 1800 seconds up, the limit included. In the double start case, 00:00
    // to 00:30 gives exactly 1800; counted from the second start at 00:10 it would be 1200 and
    // drop out. In the case of the end without a start, the later session from 01:00 is still
    // found, at the day plus 3600.
    const std::vector<Case> cases = {
        {"1800 s counts", start("10.01.2024 00:00:00") + stop("10.01.2024 00:30:00"), {day_2024_01_10}},
        {"1799 s does not", start("10.01.2024 00:00:00") + stop("10.01.2024 00:29:59"), {}},
        {"a double start runs from the first",
         start("10.01.2024 00:00:00") + start("10.01.2024 00:10:00") + stop("10.01.2024 00:30:00"),
         {day_2024_01_10}},
        {"an end without a start records nothing, and drops nothing else",
         stop("10.01.2024 00:00:00") + start("10.01.2024 01:00:00") + stop("10.01.2024 02:00:00"),
         {day_2024_01_10 + 3600}},
        {"31.02. is no date", start("31.02.2024 00:00:00") + stop("31.02.2024 01:00:00"), {}},
        {"an end earlier than its start", start("10.01.2024 02:00:00") + stop("10.01.2024 01:00:00"), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(long_session_starts(c.text), c.starts) << c.what;
}

TEST(PlaySessions, AStreamInPartsOfAnySizeFindsWhatTheWholeTextHolds) {
    // Long lines: a start marker after 10,000 bytes of text (its time stamp at the line's head),
    // an end marker far past the kept head, and a 100 KB line between them.
    const std::string filler(10000, 'x');
    // The text ends without a line break, and its first line ends in \r\n, so both line endings
    // and an unfinished last line are covered.
    const std::string text = "10.01.2024 00:00:00 " + filler + " Received level finalize\r\n" +
                             std::string(100000, 'y') + "\n" + stop("10.01.2024 00:40:00") +
                             start("11.01.2024 00:00:00") + "11.01.2024 01:00:00 " + filler +
                             "Exiting current game";
    const std::vector<std::int64_t> expected = {day_2024_01_10, day_2024_01_10 + 86400};
    ASSERT_EQ(long_session_starts(text), expected);
    // The start marker is 23 bytes long, so 22 and 23 lie just below and at its length. Parts of
    // one byte split every marker, stamp and line ending, and even the largest part is shorter
    // than the 100,000 byte line.
    for (const std::size_t part : {1u, 2u, 7u, 22u, 23u, 4096u, 65536u}) {
        SessionScanner scanner;
        for (std::size_t pos = 0; pos < text.size(); pos += part)
            scanner.feed(std::string_view(text).substr(pos, part));
        // The last line has no line break, so its end marker only counts once finish tells the
        // scanner that no more text will come.
        scanner.finish();
        EXPECT_EQ(scanner.starts(), expected) << "parts of " << part << " bytes";
    }
}

TEST(PlaySessions, ScansClientLogsOfBothFoldersOnce) {
    testing::TempDir logs;
    const auto session = start("10.01.2024 00:00:00") + stop("10.01.2024 01:00:00");
    logs.write("client-main.log", session);
    // The archived log repeats the session of the main log, which must be reported once. It is
    // found although its name is in capitals and ends in .TXT.
    logs.write("Archive/CLIENT-MAIN-old.TXT", session + start("11.01.2024 00:00:00") +
                                                    stop("11.01.2024 01:00:00"));
    // A client log name without an extension and a server log are both passed over, so the
    // sessions of the 12th and 13th are missing from the result.
    logs.write("client-main", start("12.01.2024 00:00:00") + stop("12.01.2024 01:00:00"));
    logs.write("server-main.log", start("13.01.2024 00:00:00") + stop("13.01.2024 01:00:00"));
    EXPECT_EQ(scan_long_sessions(logs.path()),
              (std::vector<std::int64_t>{day_2024_01_10, day_2024_01_10 + 86400}));
}

TEST(PlaySessions, FoldsStartsIntoTheRememberedState) {
    const std::vector<ActiveMod> mods = {{" Alpha ", " 1.0 "}};
    UsageState first;
    // With the flag false the starts are remembered, but none is reported as counted and no mod is
    // credited.
    EXPECT_EQ(apply_long_sessions(first, {1, 2, 3}, false, mods, " 1.21.5 "), 0u);
    EXPECT_EQ(first.counted, (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(first.mods.empty());

    std::vector<std::int64_t> six = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Nine starts are passed, three of them remembered from the call above, so six are new. The
    // mod is credited with all six, while long_sessions stops at 5.
    EXPECT_EQ(apply_long_sessions(first, six, true, mods, " 1.21.5 "), 6u);
    EXPECT_EQ(first.long_sessions, 5u);
    // The key joins mod name, mod version and game version, each trimmed, and the name in lower
    // case: " Alpha " becomes "alpha". The prompt below splits the same key back into its parts.
    EXPECT_EQ(first.mods, (std::map<std::string, std::uint32_t>{{"alpha|1.0|1.21.5", 6}}));
    const auto prompt = usage_prompt(first, {});
    EXPECT_TRUE(prompt.due);
    ASSERT_EQ(prompt.mods.size(), 1u);
    EXPECT_EQ(prompt.mods[0].name, "alpha");
    EXPECT_EQ(prompt.mods[0].gameVersion, "1.21.5");
}

TEST(PlaySessions, StartsTrimmedOutOfAFullMemoryNeverCountAgain) {
    UsageState state;
    std::vector<std::int64_t> starts;
    for (std::int64_t s = 1; s <= 120; ++s) starts.push_back(s);
    apply_long_sessions(state, starts, false, {}, "1");
    // Of 120 starts the newest 100 are kept, so the oldest one remembered is 21.
    ASSERT_EQ(state.counted.size(), 100u);
    EXPECT_EQ(state.counted.front(), 21.0);
    // Starts 1 to 20 are no longer remembered, yet they must not count as new when the same logs
    // are scanned again. Only 121, later than everything remembered, counts, and it pushes 21 out.
    EXPECT_EQ(apply_long_sessions(state, starts, true, {}, "1"), 0u);
    EXPECT_EQ(apply_long_sessions(state, {121}, true, {}, "1"), 1u);
    EXPECT_EQ(state.counted.front(), 22.0);
}

}  // namespace
}  // namespace tovrin::sessions
