// move_manager_folder through the dispatcher: the reply, the framing of a refusal, and that the
// running manager keeps its cached folder until the restart.
#include "app/commands/environment/manager_folder_command.h"

#include <atomic>
#include <filesystem>
#include <future>
#include <string>

#include <gtest/gtest.h>

#include "app/state/environment_cache.h"
#include "app/state/state_fixture.h"

namespace tovrin::app::testing {
namespace {

namespace fs = std::filesystem;

TEST(MoveManagerFolderCommand, MovesThenKeepsNamingTheOldFolderUntilTheRestart) {
    TempHome home;
    home.save(default_settings());
    auto state = home.state();
    const fs::path moved_to = home / "games" / "tovrin";

    const Reply reply = call(state, "move_manager_folder", {{"parent", (home / "games").string()}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    EXPECT_EQ(reply.value, (Json{{"folder", moved_to.string()}, {"oldFolderLeft", false}}));
    EXPECT_TRUE(fs::exists(moved_to / "tovrin3-settings.json"));
    EXPECT_FALSE(fs::exists(home.manager_dir()));
    EXPECT_EQ(manager_folder(*state), home.manager_dir());

    // Back to the default place, which this run still takes for its own folder.
    EXPECT_EQ(error_message_of(call(state, "move_manager_folder", {{"parent", "  "}})),
              "The folder wasn't moved: I/O error at " + home.manager_dir().string() +
                  ": That is already the manager folder.");
    EXPECT_TRUE(fs::exists(moved_to / "tovrin3-settings.json"));
}

TEST(MoveManagerFolderCommand, WaitsForTheRunningLongOperation) {
    TempHome home;
    auto state = home.state();
    state->operation_lock.lock();
    std::atomic<bool> released{false};
    auto moved = std::async(std::launch::async, [&] {
        const Reply reply =
            call(state, "move_manager_folder", {{"parent", (home / "games").string()}});
        return reply.ok && released.load() && fs::exists(home / "games" / "tovrin");
    });
    released = true;
    state->operation_lock.unlock();
    EXPECT_TRUE(moved.get());
}

}  // namespace
}  // namespace tovrin::app::testing
