// The devtool's loopback release feed as a real process for one test (FakeProcess), on a free port
// over a temporary folder. The feed prints one line per request before answering;
// requests_since_last_call() reads them up to a marker request of its own, so a test knows exactly
// which requests a piece of code made, without waiting on time.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <httplib.h>

#include "support/temp_dir.h"
#include "tools/devtool/fakes/fake_process.h"

namespace tovrin::testing {

class FakeFeed {
public:
    FakeFeed()
        : process_({"fake-feed", "--root", root_.path().string(), "--port", "0"}),
          base_(process_.read_listening_address("fake-feed")) {}

    FakeFeed(const FakeFeed&) = delete;
    FakeFeed& operator=(const FakeFeed&) = delete;

    // "http://127.0.0.1:PORT"
    const std::string& base() const { return base_; }
    std::string url(const std::string& path) const { return base_ + path; }

    // Writes a file the feed serves at `path` (which starts with "/").
    void serve(const std::string& path, std::string_view contents) const {
        root_.write(path.substr(1), contents);
    }

    void remove(const std::string& path) const {
        std::error_code ignored;
        std::filesystem::remove(root_ / path.substr(1), ignored);
    }

    // The request lines ("GET TARGET STATUS") printed since the previous call.
    std::vector<std::string> requests_since_last_call() {
        const std::string marker = "/__marker-" + std::to_string(++markers_);
        httplib::Client(base_).Get(marker.c_str());
        std::vector<std::string> lines;
        for (std::string line = process_.read_line(); !line.empty(); line = process_.read_line()) {
            if (line.find(marker) != std::string::npos) break;
            lines.push_back(line);
        }
        return lines;
    }

private:
    TempDir root_;
    FakeProcess process_;
    std::string base_;
    int markers_ = 0;
};

}  // namespace tovrin::testing
