// The warning for errors shown in the window: logged at most once a minute for the same text,
// always for a different one, counted in whole seconds from the last logged instant.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/bridge/error.h"
#include "bridge_test_support.h"
#include "core/core_error.h"

namespace tovrin::app::testing {
namespace {

using Clock = ErrorLogLimiter::Clock;
using std::chrono::milliseconds;

// Runs a table of timed error texts through into_ipc_error with a hand-set clock and compares the
// captured log with the expected lines. Each case gets its own limiter and log capture, so no case
// sees another's last text or time. The second test checks only the text an AppError takes over
// from a core error.
TEST(AppError, TheSameTextIsLoggedAtMostOnceAMinute) {
    struct Shown {
        // Offset from the start of the case, not from the previous entry.
        milliseconds at;
        std::string text;
    };
    struct Case {
        const char* name;
        std::vector<Shown> shown;
        std::vector<std::string> logged;
    };
    const std::string prefix = "Error shown in the window: ";
    // In the 30-second case the lines at 0, 60 and 120 seconds are logged, since a suppressed text
    // does not restart the minute. In the 59-second case, 59 is too early, 118 is logged, and 177
    // is again only 59 seconds after that.
    const Case cases[] = {
        {"twice within a minute", {{milliseconds(0), "A"}, {milliseconds(10'000), "A"}}, {"A"}},
        {"A, B, A",
         {{milliseconds(0), "A"}, {milliseconds(1), "B"}, {milliseconds(2), "A"}},
         {"A", "B", "A"}},
        {"again after exactly 60 seconds",
         {{milliseconds(0), "A"}, {milliseconds(60'000), "A"}},
         {"A", "A"}},
        {"59.999 seconds are 59 whole seconds",
         {{milliseconds(0), "A"}, {milliseconds(59'999), "A"}},
         {"A"}},
        {"every 30 seconds: once a minute",
         {{milliseconds(0), "A"},
          {milliseconds(30'000), "A"},
          {milliseconds(60'000), "A"},
          {milliseconds(90'000), "A"},
          {milliseconds(120'000), "A"}},
         {"A", "A", "A"}},
        {"every 59 seconds: every other time",
         {{milliseconds(0), "A"},
          {milliseconds(59'000), "A"},
          {milliseconds(118'000), "A"},
          {milliseconds(177'000), "A"}},
         {"A", "A"}},
        {"the comparison is case-sensitive",
         {{milliseconds(0), "A"}, {milliseconds(1), "a"}},
         {"A", "a"}},
        {"an empty text like any other", {{milliseconds(0), ""}, {milliseconds(1), ""}}, {""}},
    };
    for (const auto& c : cases) {
        const Clock::time_point start{std::chrono::hours(1)};
        Clock::time_point now = start;
        // The clock captures `now` by reference, so assigning it in the loop moves the limiter's
        // time without waiting.
        ErrorLogLimiter limiter([&now] { return now; });
        LogCapture log;
        for (const auto& shown : c.shown) {
            now = start + shown.at;
            const Json rejection = into_ipc_error(AppError{shown.text}, limiter);
            // Checked for every entry: the window gets the message even when the log line is held
            // back.
            EXPECT_EQ(rejection, Json({{"message", shown.text}})) << c.name;
        }
        std::vector<std::string> expected;
        for (const auto& text : c.logged) expected.push_back(prefix + text);
        // Compares the whole list, so an extra, missing or reordered line fails. For the empty
        // text the expected line is the bare prefix with its trailing space.
        EXPECT_EQ(log.messages(), expected) << c.name;
    }
}

// The message is the core error's full text, with its kind and path, not just the detail "broken".
TEST(AppError, ACoreErrorKeepsItsText) {
    const AppError error(io_error_at("/x/clientsettings.json", "broken"));
    EXPECT_EQ(error.message, "I/O error at /x/clientsettings.json: broken");
}

}  // namespace
}  // namespace tovrin::app::testing
