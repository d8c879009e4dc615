/*
 * Checks the time helpers behind log lines and file names: stamps and offsets follow local time,
 * while file dates and the change of day follow UTC. Tests that depend on the zone set TZ for
 * their own scope.
 */
#include "app/logging/log_time.h"

#include <gtest/gtest.h>

#include "logging_test_support.h"

namespace tovrin::log {
namespace {

using testing::utc_time;

std::int64_t unix_ms(Clock::time_point time) {
    // Floor rounds down for times before 1970 too, where a plain cast would round towards zero.
    return std::chrono::floor<std::chrono::milliseconds>(time).time_since_epoch().count();
}

TEST(LogTime, StampIsLocalDateTimeWithMilliseconds) {
    struct Case {
        std::int64_t ms;
        long offset;
        const char* stamp;
    };
    // 03:35:09.007 plus 37800 seconds gives 14:05:09.007, with milliseconds padded to three
    // digits. A value of -1 must borrow from the second before, giving .999 and not a negative
    // part.
    const Case cases[] = {
        {unix_ms(utc_time(2025, 3, 1, 14, 5, 9, 123)), 0, "2025-03-01 14:05:09.123"},
        {unix_ms(utc_time(2025, 3, 1, 3, 35, 9, 7)), 37800, "2025-03-01 14:05:09.007"},
        {unix_ms(utc_time(2025, 3, 1, 2, 0, 0, 0)), -5 * 3600, "2025-02-28 21:00:00.000"},
        {unix_ms(utc_time(2024, 2, 29, 23, 59, 59, 999)), 0, "2024-02-29 23:59:59.999"},
        {-1, 0, "1969-12-31 23:59:59.999"},
    };
    for (const auto& c : cases) {
        char out[stamp_capacity];
        // The returned length bounds the view, so no terminator is needed.
        EXPECT_EQ(std::string_view(out, format_local_stamp(out, c.ms, c.offset)), c.stamp);
    }
}

TEST(LogTime, FormatLogTimeUsesTheLocalZone) {
    testing::ScopedTimeZone zone("XYZ-10:30");  // UTC+10:30
    // The bracket shows that the stamp is appended, not assigned.
    std::string out = "[";
    const auto offset = format_log_time(out, utc_time(2025, 3, 1, 3, 35, 9, 123));
    EXPECT_EQ(out, "[2025-03-01 14:05:09.123");
    EXPECT_EQ(offset, 37800);
    EXPECT_EQ(local_utc_offset(utc_time(2025, 3, 1)), 37800);
}

TEST(LogTime, OffsetText) {
    EXPECT_EQ(utc_offset_text(37800), "+10:30");
    EXPECT_EQ(utc_offset_text(-19800), "-05:30");
    EXPECT_EQ(utc_offset_text(-3600), "-01:00");
    EXPECT_EQ(utc_offset_text(0), "+00:00");
}

TEST(LogTime, FileDateAndDayChangeFollowUtc) {
    testing::ScopedTimeZone zone("XYZ-10:30");  // local date is already the next day
    const auto late = utc_time(2025, 3, 1, 23, 59, 59, 999);
    EXPECT_EQ(utc_date_text(late), "2025-03-01");
    EXPECT_EQ(next_utc_midnight(late), utc_time(2025, 3, 2));
    // Midnight itself yields the following midnight, so the result is strictly later than its
    // argument.
    EXPECT_EQ(next_utc_midnight(utc_time(2025, 3, 2)), utc_time(2025, 3, 3));
    EXPECT_EQ(utc_date_text(utc_time(2025, 12, 31, 23)), "2025-12-31");
}

}  // namespace
}  // namespace tovrin::log
