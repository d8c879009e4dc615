// The parts of the application state beside the environment cache: the guard against a running
// game (with a stand-in probe and with a real host process), the operation lock and the
// single-instance callback.
#include "app/state/app_state.h"

#include <atomic>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/state/game_guard.h"
#include "app/state/state_fixture.h"
#include "core/platform/fake_game_process.h"

namespace tovrin::app::testing {
namespace {

// The refusal names only the game, while the log also gives the process name and pid from the
// probe.
TEST(GameGuard, RefusesAndLogsTheProcessWhileTheGameRuns) {
    TempHome home;
    auto state = home.state([] { return std::optional<RunningGame>({"Vintagestory", 4242}); });
    LogCapture log;
    const auto guarded = ensure_game_not_running(*state);
    ASSERT_FALSE(guarded.ok());
    EXPECT_EQ(guarded.error(), "Vintage Story is running. Close the game first.");
    EXPECT_EQ(log.messages(), std::vector<std::string>{
                                  "Blocked a change because the game is running (Vintagestory pid "
                                  "4242)"});
}

TEST(GameGuard, LetsTheChangeThroughSilentlyWhenNoGameRuns) {
    TempHome home;
    auto state = home.state();
    LogCapture log;
    EXPECT_TRUE(ensure_game_not_running(*state).ok());
    EXPECT_TRUE(log.messages().empty());
}

TEST(GameGuard, TheDefaultProbeSeesTheGameInsideAHostProcess) {
    TempHome home;
    tovrin::testing::FakeGameProcess host(home.dir().path(), "dotnet",
                                          {"/games/vs/Vintagestory.dll"});
    ASSERT_TRUE(host.running());
    // Built directly, without a probe argument, so the state uses its default search for running
    // processes. The host is called dotnet and only its argument names the game.
    auto state = std::make_shared<AppState>(home.folders(), cloud::CloudProjectConfig{},
                                            cloud::CloudProjectConfig{});
    LogCapture log;
    const auto guarded = ensure_game_not_running(*state);
    ASSERT_FALSE(guarded.ok());
    EXPECT_EQ(guarded.error(), "Vintage Story is running. Close the game first.");
    ASSERT_EQ(log.messages().size(), 1u);
    // Only the start is compared, because the pid changes with each run.
    EXPECT_TRUE(log.messages()[0].starts_with("Blocked a change because the game is running ("));
}

TEST(OperationLock, OneHolderAtATimeAndAnyThreadMayRelease) {
    OperationLock lock;
    lock.lock();
    // The holding thread itself may try again and is told no; with a std::mutex that would be
    // undefined, as would the release from another thread below.
    EXPECT_FALSE(lock.try_lock());

    // The holder hands the release to another thread; a waiter gets the lock only after it.
    std::atomic<bool> released{false};
    std::promise<bool> waiter_saw_release;
    std::thread waiter([&] {
        lock.lock();
        waiter_saw_release.set_value(released.load());
        lock.unlock();
    });
    std::thread releaser([&] {
        // Set before the unlock, so a waiter that got the lock through this release must read
        // true; in the opposite order it could still read false.
        released = true;
        lock.unlock();
    });
    // Blocks until the waiter has held the lock, whichever thread started first.
    EXPECT_TRUE(waiter_saw_release.get_future().get());
    waiter.join();
    releaser.join();
    // Free again only if the waiter's own unlock took effect, so this is tried after both joins.
    EXPECT_TRUE(lock.try_lock());
    lock.unlock();
}

TEST(FocusMainWindow, CallsTheShellsFocuserWhenOneIsInstalled) {
    TempHome home;
    auto state = home.state();
    focus_main_window(*state, {"--x"}, "/");  // nothing installed: nothing happens
    int calls = 0;
    // The hook takes no arguments: the later start's command line and folder do not reach it.
    state->focus_main_window_hook.replace([&calls] { ++calls; });
    focus_main_window(*state, {"second", "start"}, "/elsewhere");
    // The count starts after the first call, so one means the installed hook ran once and the
    // earlier request was not replayed.
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tovrin::app::testing
