/*
 * Holds the process-wide sink in a shared pointer behind a mutex; a write copies the pointer under
 * the lock and calls the sink outside it, so a slow sink does not hold up other threads.
 */
#include "core/log/core_log.h"

#include <memory>
#include <mutex>

namespace tovrin::core_log {

namespace {

std::mutex sink_mutex;
std::shared_ptr<const Sink> current_sink;

}  // namespace

// Another thread may still be running the previous sink after this returns, because its write
// holds its own reference.
Sink install_sink(Sink sink) {
    auto next = std::make_shared<const Sink>(std::move(sink));
    std::lock_guard lock(sink_mutex);
    std::shared_ptr<const Sink> previous = std::exchange(current_sink, std::move(next));
    return previous ? *previous : Sink{};
}

void write(Level level, std::string_view target, const std::string& text) noexcept {
    std::shared_ptr<const Sink> sink;
    {
        std::lock_guard lock(sink_mutex);
        sink = current_sink;
    }
    if (!sink || !*sink) return;
    try {
        (*sink)(level, target, text);
    } catch (...) {
        // A sink that fails loses the line, never the caller's work.
    }
}

}  // namespace tovrin::core_log
