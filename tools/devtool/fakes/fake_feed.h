// The devtool's loopback release feed as a real process for one test: started on a free port over
// a temporary folder, stopped (SIGTERM, then reaped) by the destructor. The feed prints one line
// per request before answering; requests_since_last_call() reads them up to a marker request of its
// own, so a test knows exactly which requests a piece of code made, without waiting on time.
#pragma once

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace tovrin::testing {

class FakeFeed {
public:
    FakeFeed() {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        const std::string root = root_.path().string();
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::dup2(out[1], STDOUT_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) ::dup2(null, STDERR_FILENO);
            ::execl(TOVRIN_DEVTOOL, TOVRIN_DEVTOOL, "fake-feed", "--root", root.c_str(), "--port",
                    "0", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        output_ = ::fdopen(out[0], "r");
        const std::string first = read_line();
        const std::string prefix = "listening on ";
        if (first.rfind(prefix, 0) != 0)
            throw std::runtime_error("fake-feed did not start: " + first);
        base_ = first.substr(prefix.size());
    }

    ~FakeFeed() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        if (output_ != nullptr) std::fclose(output_);
    }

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
        for (std::string line = read_line(); !line.empty(); line = read_line()) {
            if (line.find(marker) != std::string::npos) break;
            lines.push_back(line);
        }
        return lines;
    }

private:
    std::string read_line() {
        std::string line;
        for (int c = std::fgetc(output_); c != EOF && c != '\n'; c = std::fgetc(output_))
            line.push_back(static_cast<char>(c));
        return line;
    }

    TempDir root_;
    pid_t pid_ = -1;
    std::FILE* output_ = nullptr;
    std::string base_;
    int markers_ = 0;
};

}  // namespace tovrin::testing
