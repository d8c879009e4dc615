// Helpers of the shell-command tests: an opener that records what it was asked to open (and can
// be told to fail with a reason), and a call through the manager's own command handler and
// dispatcher with an application handle around that opener.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/bridge/command_handler.h"
#include "app/commands/registry.h"
#include "app/state/state_fixture.h"

namespace tovrin::app::testing {

struct OpenRequest {
    std::string what;    // "path", "url" or "reveal"
    std::string target;  // the path or the link as given

    bool operator==(const OpenRequest&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const OpenRequest& request) {
    return out << request.what << " " << request.target;
}

class RecordingOpener final : public Opener {
public:
    // Every later call fails with `reason` (still recorded).
    void fail_with(std::string reason) { failure_ = std::move(reason); }

    StatusOf<std::string> open_path(const std::filesystem::path& path) override {
        return record("path", path.string());
    }
    StatusOf<std::string> open_url(std::string_view url) override {
        return record("url", std::string(url));
    }
    StatusOf<std::string> reveal_path(const std::filesystem::path& path) override {
        return record("reveal", path.string());
    }

    std::vector<OpenRequest> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    StatusOf<std::string> record(std::string what, std::string target) {
        std::lock_guard lock(mutex_);
        requests_.push_back(OpenRequest{std::move(what), std::move(target)});
        if (failure_) return Err{*failure_};
        return ok_status;
    }

    mutable std::mutex mutex_;
    std::vector<OpenRequest> requests_;
    std::optional<std::string> failure_;
};

// One call of the page as the window makes it, with `opener` as the desktop's opener.
inline Reply call_with_opener(const std::shared_ptr<AppState>& state,
                              const std::shared_ptr<RecordingOpener>& opener, std::string name,
                              Json args = Json::object()) {
    auto context = std::make_shared<CommandContext>();
    context->app = std::make_shared<AppHandle>(PackageInfo{"Tovrin", "3.0.2"},
                                               std::make_shared<RecordingSink>(), opener);
    context->state = state;
    PendingCall pending(std::move(name), std::move(args), context);
    CommandCall taken = pending.take();
    if (!handle_command_call(app_dispatcher(), std::move(taken))) reject_unknown_command(taken);
    EXPECT_TRUE(pending.answered_already()) << "a shell command answers in place";
    return pending.reply();
}

}  // namespace tovrin::app::testing
