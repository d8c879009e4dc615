// The pools: they grow so that blocked tasks never hold up others, finish what was posted before
// they go, and blocking work that ends without a result becomes the command's error.
#include "app/bridge/worker_pool.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bridge/command_runtime.h"
#include "bridge_test_support.h"

namespace tovrin::app::testing {
namespace {

// Runs real WorkerPool threads and checks how work ends in each case. The pool tests keep the pool
// in an inner scope, so its destructor has finished the posted tasks before any counter or log is
// read. The run_blocking tests instead wait on each call and read the result it hands back, as a
// value or as an error message.
TEST(WorkerPool, GrowsWhileTasksBlockAndRunsEverythingPostedBeforeItGoes) {
    constexpr int together = 8;
    std::mutex mutex;
    std::condition_variable all_there;
    int arrived = 0;
    std::atomic<int> met{0};
    std::atomic<int> later{0};
    {
        // The mutex, condition variable and counters are declared outside this block because tasks
        // still running during the pool's destruction use them by reference.
        WorkerPool pool;
        // Each task waits until all eight are running: only a pool of eight threads gets there.
        for (int i = 0; i < together; ++i) {
            pool.post([&] {
                std::unique_lock lock(mutex);
                ++arrived;
                all_there.notify_all();
                // The time limit turns a pool that stops growing into a failed check on met
                // instead of a test that hangs.
                if (all_there.wait_for(lock, hang_guard, [&] { return arrived == together; }))
                    ++met;
            });
        }
        for (int i = 0; i < 100; ++i) pool.post([&] { ++later; });
        // Read without waiting for the tasks, so the eight threads must exist by the time the
        // posts return.
        EXPECT_GE(pool.thread_count(), static_cast<std::size_t>(together));
    }
    EXPECT_EQ(met, together);
    EXPECT_EQ(later, 100);
}

TEST(WorkerPool, ATaskThatThrowsIsLoggedAndTheThreadGoesOn) {
    LogCapture log;
    std::atomic<int> after{0};
    {
        WorkerPool pool;
        pool.post([] { throw std::runtime_error("lost"); });
        pool.post([&] { ++after; });
    }
    EXPECT_EQ(after, 1);
    // The whole list is compared, so the second task must add no message.
    EXPECT_EQ(log.messages(),
              std::vector<std::string>{"A background task stopped unexpectedly: lost"});
}

TEST(RunBlocking, GivesTheWorksResultOrStopsUnexpectedly) {
    WorkerPool pool;
    const auto value = run_blocking(pool, [] { return 42; });
    ASSERT_TRUE(value.ok());
    EXPECT_EQ(*value, 42);

    // Work that returns a Result isn't wrapped twice: its own error comes back unchanged, without
    // the "stopped unexpectedly" prefix that exceptions get.
    const auto failed = run_blocking(pool, []() -> Result<int, AppError> {
        return Err{AppError{"Data folder not found. Set it in Settings."}};
    });
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message, "Data folder not found. Set it in Settings.");

    const auto nothing = run_blocking(pool, [] {});
    EXPECT_TRUE(nothing.ok());

    const auto thrown =
        run_blocking(pool, []() -> int { throw std::runtime_error("the disk went away"); });
    ASSERT_FALSE(thrown.ok());
    EXPECT_EQ(thrown.error().message,
              "The operation stopped unexpectedly: the task failed: the disk went away");

    // An int is not a std::exception and has no what(), so the message can't name a cause.
    const auto odd = run_blocking(pool, [] { throw 7; });
    ASSERT_FALSE(odd.ok());
    EXPECT_EQ(odd.error().message,
              "The operation stopped unexpectedly: the task failed with an unknown error");
}

TEST(RunBlocking, TheProcessPoolsAreTwoAndLast) {
    EXPECT_NE(&command_pool(), &blocking_pool());
    EXPECT_EQ(&blocking_pool(), &blocking_pool());
    const auto in_pool = run_blocking([] { return std::string("done"); });
    ASSERT_TRUE(in_pool.ok());
    EXPECT_EQ(*in_pool, "done");
}

}  // namespace
}  // namespace tovrin::app::testing
