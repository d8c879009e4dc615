// Many settings commands at once through the dispatcher: they run one at a time, each from the
// settings the previous one left, so none of their writes is lost.
#include <algorithm>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/environment_cache.h"
#include "app/state/state_fixture.h"
#include "core/describe/json.h"

namespace tovrin::app::testing {
namespace {

TEST(ConcurrentSettings, FiftyChangesAtOnceLeaveEveryWriteInTheFile) {
    TempHome home;
    auto state = home.state();
    constexpr int profiles = 25;
    constexpr int backups = 25;

    std::vector<std::future<Reply>> replies;
    for (int i = 0; i < profiles + backups; ++i) {
        replies.push_back(std::async(std::launch::async, [&, i] {
            if (i % 2 == 0) {
                return call(
                    state, "change_profile",
                    {{"change", {{"action", "switch"}, {"name", "P" + std::to_string(i)}}}});
            }
            return call(state, "update_more_preferences",
                        {{"patch", {{"maxDataBackups", i}, {"autoDataBackups", true}}}});
        }));
    }
    // Meanwhile the page asks for fresh detections.
    std::thread refreshes([&] {
        for (int i = 0; i < 10; ++i) EXPECT_TRUE(call(state, "refresh_environment").ok);
    });
    std::vector<Json> answered_settings;
    for (auto& reply : replies) {
        const Reply answer = reply.get();
        ASSERT_TRUE(answer.ok) << answer.value.dump();
        answered_settings.push_back(answer.value["settings"]);
    }
    refreshes.join();

    const auto saved = load_settings(home.manager_dir());
    ASSERT_TRUE(saved.ok()) << saved.error().text();
    EXPECT_EQ(saved->profiles.size(), static_cast<std::size_t>(profiles + 1))
        << "every new profile, and Default stored when it was left";
    EXPECT_TRUE(saved->auto_data_backups);
    // The file holds exactly what the last change answered: each field's last write.
    EXPECT_NE(std::find(answered_settings.begin(), answered_settings.end(), to_json(*saved)),
              answered_settings.end());
    EXPECT_EQ(current_environment(*state).settings, *saved);
}

}  // namespace
}  // namespace tovrin::app::testing
