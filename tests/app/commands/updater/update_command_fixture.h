// A fixture for the update commands: the release check's fake-feed fixture (the devtool's feed as
// a real process, a test key pair, a copy of "the executable", a check cache on a clock the test
// moves), the manager's own updater setup over them, a home with a settings file for AppState,
// the process log as "LEVEL target: message" lines, and a fake restarter that counts requests.
#pragma once

#include <atomic>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/logging/log.h"
#include "app/logging/logger.h"
#include "app/restart.h"
#include "app/state/state_fixture.h"
#include "app/commands/updater/update_commands.h"
#include "app/config/updater_configuration.h"
#include "tests/core/updater/feed_fixture.h"

namespace tovrin::app::testing {

// The process log while it lives, INFO and above, each line without its time stamp.
class UpdaterLogCapture {
public:
    UpdaterLogCapture()
        : path_(dir_ / "console.txt"),
          fd_(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644)),
          logger_(options(fd_)),
          installed_(logger_) {}
    ~UpdaterLogCapture() { ::close(fd_); }
    UpdaterLogCapture(const UpdaterLogCapture&) = delete;
    UpdaterLogCapture& operator=(const UpdaterLogCapture&) = delete;

    // "INFO tovrin_app::updater: Installing Tovrin 3.1.0", in the order written.
    std::vector<std::string> lines() const {
        constexpr std::size_t stamp_width = 24;  // "YYYY-MM-DD HH:MM:SS.mmm "
        std::vector<std::string> out;
        std::istringstream in(tovrin::testing::read_file(path_));
        for (std::string line; std::getline(in, line);) {
            if (line.size() <= stamp_width) continue;
            line.erase(0, stamp_width);
            line.erase(0, line.find_first_not_of(' '));
            out.push_back(line);
        }
        return out;
    }

    // The lines of `target` only.
    std::vector<std::string> lines_of(std::string_view target) const {
        std::vector<std::string> out;
        for (auto& line : lines())
            if (line.find(std::string(" ") + std::string(target) + ": ") != std::string::npos)
                out.push_back(line);
        return out;
    }

private:
    static log::LoggerOptions options(int fd) {
        log::LoggerOptions options;
        options.console_fd = fd;
        return options;
    }
    tovrin::testing::TempDir dir_;
    std::filesystem::path path_;
    int fd_;
    log::Logger logger_;
    log::ScopedInstalledLogger installed_;
};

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
    UpdaterLogCapture log_capture_;
    std::atomic<int> restarts_{0};
    ScopedRestarter restarter_{[this] { ++restarts_; }};
};

}  // namespace tovrin::app::testing
