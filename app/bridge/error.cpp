/*
 * Turns an AppError into the object the page receives and logs its text on the way. Both
 * into_ipc_error overloads end in an ErrorLogLimiter, which remembers one text and one instant to
 * hold back quick repeats.
 */
#include "app/bridge/error.h"

#include "app/logging/log.h"
#include "core/core_error.h"
#include "core/text/echo.h"

namespace tovrin::app {

namespace {

constexpr std::chrono::seconds repeat_quiet_time{60};

}  // namespace

AppError::AppError(const CoreError& error) : message(display_core_error(error)) {}

ErrorLogLimiter::ErrorLogLimiter(std::function<Clock::time_point()> now) : now_(std::move(now)) {}

void ErrorLogLimiter::log_shown_error(const std::string& message) {
    std::lock_guard lock(mutex_);
    const auto now = now_();
    if (last_text_ && *last_text_ == message) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - logged_at_);
        // The cast drops fractions: a repeat after 59.9 seconds counts as 59 and is skipped, one
        // after 60 seconds is logged. Only the latest text is remembered, so the sequence A, B, A
        // logs three warnings.
        if (elapsed < repeat_quiet_time) return;
    }
    log::warn(error_target, "Error shown in the window: {}", echoed(message));
    // Recorded also when warnings are filtered out of the log.
    last_text_ = message;
    logged_at_ = now;
}

nlohmann::ordered_json into_ipc_error(AppError error, ErrorLogLimiter& limiter) {
    // Logging has to come first, as the message is moved out two lines further down.
    limiter.log_shown_error(error.message);
    nlohmann::ordered_json rejection = nlohmann::ordered_json::object();
    rejection["message"] = std::move(error.message);
    return rejection;
}

nlohmann::ordered_json into_ipc_error(AppError error) {
    // Never destroyed: command tasks may still fail while the process exits.
    static auto* const process_limiter = new ErrorLogLimiter();
    return into_ipc_error(std::move(error), *process_limiter);
}

}  // namespace tovrin::app
