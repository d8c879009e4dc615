// Helpers of the command-bridge tests: a sink that records events, a context around it, a call
// whose answer a test can wait for, and a log capture.
#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <gtest/gtest.h>

#include "app/bridge/command_call.h"
#include "app/bridge/command_context.h"
#include "app/bridge/events.h"
#include "app/bridge/events_sink.h"
#include "app/logging/log.h"
#include "app/logging/logger.h"
#include "support/temp_dir.h"

namespace tovrin::app::testing {

using Json = nlohmann::ordered_json;

// Long enough never to fire on a working build; it only keeps a broken one from hanging.
inline constexpr std::chrono::seconds hang_guard{60};

struct RecordedEvent {
    std::string name;
    Json payload;
};

class RecordingSink final : public EventSink {
public:
    StatusOf<std::string> deliver(std::string_view event, const Json& payload) override {
        std::lock_guard lock(mutex_);
        events_.push_back(RecordedEvent{std::string(event), payload});
        return ok_status;
    }
    std::vector<RecordedEvent> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<RecordedEvent> events_;
};

// An application handle over `sink` with the five events mounted.
inline std::shared_ptr<AppHandle> mounted_app(std::shared_ptr<EventSink> sink) {
    auto app = std::make_shared<AppHandle>(PackageInfo{"Tovrin", "3.0.2"}, std::move(sink));
    TypeCollection types;
    app->mount_event_table(register_app_events(types));
    return app;
}

// A context without an application state, as before start-up registered one.
inline std::shared_ptr<const CommandContext> stateless_context(std::shared_ptr<EventSink> sink) {
    auto context = std::make_shared<CommandContext>();
    context->app = mounted_app(std::move(sink));
    return context;
}

// A call whose answer the test waits for.
class PendingCall {
public:
    PendingCall(std::string name, CommandArgs args, std::shared_ptr<const CommandContext> source)
        : call_{std::move(name), std::move(args), std::move(source),
                Responder(
                    [promise = promise_](Reply reply) { promise->set_value(std::move(reply)); })} {}

    CommandCall& call() { return call_; }
    CommandCall take() { return std::move(call_); }

    bool answered_already() const {
        return reply_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // The answer; fails the test (and gives a rejection) when none comes.
    Reply reply() {
        if (reply_.wait_for(hang_guard) != std::future_status::ready) {
            ADD_FAILURE() << "no answer for " << call_.name;
            return Reply{false, "no answer"};
        }
        Reply reply = reply_.get();
        // The tests read the value as a tree, however the command wrote it.
        if (!reply.text.empty()) reply.value = Json::parse(reply.text);
        return reply;
    }

private:
    std::shared_ptr<std::promise<Reply>> promise_ = std::make_shared<std::promise<Reply>>();
    std::future<Reply> reply_ = promise_->get_future();
    CommandCall call_;
};

// Collects what the process-wide log receives while it lives (INFO and above).
class LogCapture {
public:
    LogCapture()
        : path_(dir_ / "console.txt"),
          fd_(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644)),
          logger_(options(fd_)),
          installed_(logger_) {}
    ~LogCapture() { ::close(fd_); }

    // The messages of the lines written so far, without time stamp, level and target.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        std::istringstream in(tovrin::testing::read_file(path_));
        for (std::string line; std::getline(in, line);)
            out.push_back(line.substr(line.find(": ") + 2));
        return out;
    }

    // The lines written so far without their time stamp, such as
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

}  // namespace tovrin::app::testing
