/*
 * Drives UpdateCheckCache with a clock the test moves by hand, to fix the exact moment at which a
 * stored answer stops being returned.
 */
#include "core/updater/update_check_cache.h"

#include <gtest/gtest.h>

namespace tovrin::updater {
namespace {

using namespace std::chrono_literals;

TEST(UpdateCheckCache, AnAnswerIsFreshForAnHourThenIgnoredUntilReplaced) {
    auto now = std::chrono::steady_clock::time_point{} + 100h;
    // The clock captures now by reference, so moving now ages the stored answer.
    UpdateCheckCache cache([&] { return now; });
    EXPECT_FALSE(cache.fresh_answer());

    AvailableUpdate update;
    update.version = "3.1.0";
    cache.store(UpdateAnswer{update});
    // At 3599.999 s the answer is still fresh; the next millisecond makes it exactly an hour old
    // and ends that.
    now += 3599s + 999ms;
    ASSERT_TRUE(cache.fresh_answer());
    EXPECT_EQ(cache.fresh_answer()->update->version, "3.1.0");
    now += 1ms;
    EXPECT_FALSE(cache.fresh_answer());

    cache.store(UpdateAnswer{});  // the empty answer is remembered too
    const auto fresh = cache.fresh_answer();
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->update);
}

}  // namespace
}  // namespace tovrin::updater
