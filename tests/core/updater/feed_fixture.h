// A fixture for the release check and the install against the devtool's fake release feed: the
// feed, a copy of "the executable" to replace, a check cache on a clock the test moves, the log
// lines written, and helpers that publish releases and manifests on the feed.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/updater/update_check_cache.h"
#include "core/updater/update_platform.h"
#include "core/updater/updater_setup.h"
#include "support/temp_dir.h"
#include "tools/devtool/fakes/fake_feed.h"
#include "tests/core/updater/minisign_writer.h"

namespace tovrin::testing {

struct LogLine {
    updater::UpdateLogLevel level;
    std::string text;
};

class FeedFixture : public ::testing::Test {
protected:
    FeedFixture() {
        executable_ = dir_.write("app/tovrin", "old build");
        ::chmod(executable_.c_str(), 0755);
    }

    updater::UpdaterSetup setup() {
        updater::UpdaterSetup s;
        s.manager_version = "3.0.2";
        s.release_api = feed_.base();
        s.executable = executable_;
        s.update_key = key_.update_key();
        s.allow_loopback_http = true;
        s.log = [this](updater::UpdateLogLevel level, const std::string& text) {
            log_.push_back({level, text});
        };
        return s;
    }

    static nlohmann::json release(const std::string& tag,
                                  nlohmann::json assets = nlohmann::json::array()) {
        return {{"tag_name", tag},
                {"html_url", "https://example.com/releases/" + tag},
                {"body", "  Release notes\n"},
                {"assets", std::move(assets)}};
    }

    nlohmann::json manifest_asset(const std::string& name = "latest.json") const {
        return {{"name", name}, {"browser_download_url", feed_.url("/download/latest.json")}};
    }

    void publish_releases(const nlohmann::json& list) {
        feed_.serve("/repos/Kelpwood/Tovrin/releases", list.dump());
    }

    // A manifest with an entry for this build's platform holding `build`, signed by the test key.
    void publish_build(const std::string& version, const std::string& build,
                       bool prehashed = false) {
        feed_.serve("/download/tovrin", build);
        publish_manifest({{"version", version},
                          {"platforms",
                           {{std::string(updater::update_platform_key),
                             {{"signature", key_.signature_text(build, prehashed)},
                              {"url", feed_.url("/download/tovrin")}}}}}});
    }

    void publish_manifest(const nlohmann::json& manifest) {
        feed_.serve("/download/latest.json", manifest.dump());
    }

    std::vector<std::string> requests() { return feed_.requests_since_last_call(); }

    std::string list_request() const { return "GET /repos/Kelpwood/Tovrin/releases?per_page=20"; }

    // The files in the executable's folder, by name.
    std::vector<std::string> executable_folder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(executable_.parent_path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir_;
    FakeFeed feed_;
    TestSigningKey key_;
    std::filesystem::path executable_;
    std::chrono::steady_clock::time_point now_ =
        std::chrono::steady_clock::time_point{} + std::chrono::hours(1000);
    updater::UpdateCheckCache cache_{[this] { return now_; }};
    std::vector<LogLine> log_;
};

}  // namespace tovrin::testing
