/*
 * Holds the bridge's shared pools and the wording used when a command or a blocking task fails.
 */
#include "app/bridge/command_runtime.h"

#include <fmt/format.h>

namespace tovrin::app {

WorkerPool& command_pool() {
    static auto* const pool = new WorkerPool();
    return *pool;
}

WorkerPool& blocking_pool() {
    static auto* const pool = new WorkerPool();
    return *pool;
}

std::string stopped_unexpectedly_text(std::string_view failure) {
    return fmt::format("The operation stopped unexpectedly: {}", failure);
}

namespace blocking_detail {

std::string current_failure() {
    try {
        // Rethrows the exception in flight to learn its type; with none in flight, a bare throw
        // ends the process through std::terminate.
        throw;
    } catch (const std::exception& e) {
        return fmt::format("the task failed: {}", e.what());
    } catch (...) {
        return "the task failed with an unknown error";
    }
}

}  // namespace blocking_detail

}  // namespace tovrin::app
