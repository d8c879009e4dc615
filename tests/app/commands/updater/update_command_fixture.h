// A fixture for the update commands: the release check's fake-feed fixture (the devtool's feed as
// a real process, a test key pair, a copy of "the executable", a check cache on a clock the test
// moves), the manager's own updater setup over them, a home with a settings file for AppState,
// the process log as "LEVEL target: message" lines, and a fake restarter that counts requests.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "app/bridge/bridge_test_support.h"
#include "app/restart.h"
#include "app/state/state_fixture.h"
#include "app/commands/updater/update_commands.h"
#include "app/config/updater_configuration.h"
#include "tests/core/updater/feed_fixture.h"

namespace tovrin::app::testing {

class UpdateCommandFixture : public tovrin::testing::FeedFixture {
protected:
    using Json = nlohmann::json;

    // The setup the commands build, over the fake feed, the test key and the executable's copy.
    updater::UpdaterSetup app_setup() const {
        return updater_setup(UpdaterConfiguration{feed_.base(), key_.update_key(), executable_},
                             "3.0.2");
    }

    // A release v3.1.0 whose manifest offers `build` for this platform, signed by the test key.
    void publish_installable(const std::string& build = "new build") {
        publish_releases(Json::array({release("v3.1.0", {manifest_asset()})}));
        publish_build("3.1.0", build);
    }

    void set_offline_mode(bool on) const {
        Settings settings = default_settings();
        settings.offline_mode = on;
        home_.save(settings);
    }

    std::vector<std::string> updater_log() const { return log_capture_.lines_of(updater_target); }

    void expect_executable_untouched() const {
        EXPECT_EQ(tovrin::testing::read_file(executable_), "old build");
        EXPECT_EQ(executable_folder(), std::vector<std::string>{"tovrin"});
    }

    TempHome home_;
    LogCapture log_capture_;
    std::atomic<int> restarts_{0};
    ScopedRestarter restarter_{[this] { ++restarts_; }};
};

}  // namespace tovrin::app::testing
