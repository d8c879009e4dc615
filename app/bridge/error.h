// AppError: the error of every command that can fail, a message meant for the player and
// nothing else. The message is set once, where the failure is known, and reaches the page
// unchanged as `{"message": …}`.
//
// into_ipc_error consumes an AppError on its way to the page and records in the log what the
// player was shown: WARN "Error shown in the window: {}" (target `tovrin_app::error`), skipped
// only while the text equals the last logged text and fewer than 60 whole seconds have passed
// since that text was logged. A skipped repeat does not move that instant.
//
// Threads: any. The last logged text is one record behind its own mutex, held across the
// comparison, the warning and the update.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/describe/describe.h"

namespace tovrin {
struct CoreError;
}

namespace tovrin::app {

struct AppError {
    std::string message;

    AppError() = default;
    AppError(std::string text) : message(std::move(text)) {}
    AppError(const char* text) : message(text) {}
    // The core error's own text, unchanged.
    explicit AppError(const CoreError& error);
};

inline constexpr std::string_view error_target = "tovrin_app::error";

// The last logged error text and when it was logged (a steady-clock instant).
class ErrorLogLimiter {
public:
    using Clock = std::chrono::steady_clock;

    explicit ErrorLogLimiter(std::function<Clock::time_point()> now = Clock::now);

    // Writes the warning for `message` unless it repeats the last logged text within a minute.
    void log_shown_error(const std::string& message);

private:
    std::function<Clock::time_point()> now_;
    std::mutex mutex_;
    std::optional<std::string> last_text_;
    Clock::time_point logged_at_{};
};

// The page's rejection value for `error`, after logging it through `limiter`.
nlohmann::ordered_json into_ipc_error(AppError error, ErrorLogLimiter& limiter);

// The same through the process-wide record, which starts empty.
nlohmann::ordered_json into_ipc_error(AppError error);

}  // namespace tovrin::app

namespace tovrin {

template <>
inline constexpr auto describe<app::AppError> = desc::record(
    "AppError",
    desc::doc("Error returned to the frontend. Kept as a plain message for now; add a `kind` field "
              "when the\nUI needs to branch on error types."),
    desc::field("message", &app::AppError::message));

}  // namespace tovrin
