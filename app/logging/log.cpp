/*
 * Holds the process-wide logger in one atomic pointer and forwards calls to it, dropping them
 * while it is null. Nothing here deletes a logger, so an installed one must outlive every call
 * that may still use it.
 */
#include "app/logging/log.h"

#include <atomic>

#include "app/logging/logger.h"

namespace tovrin::log {

namespace {

std::atomic<Logger*> process_logger{nullptr};

}  // namespace

// Acquire pairs with the release of the installing store, so a thread that sees the pointer also
// sees the constructed logger.
Logger* installed_logger() { return process_logger.load(std::memory_order_acquire); }

bool enabled(Level level, std::string_view target) {
    const Logger* logger = installed_logger();
    return logger != nullptr && logger->enabled(level, target);
}

void write(Level level, std::string_view target, std::string_view message) noexcept {
    if (Logger* logger = installed_logger()) logger->write(level, target, message);
}

void flush() noexcept {
    if (Logger* logger = installed_logger()) logger->flush();
}

ScopedInstalledLogger::ScopedInstalledLogger(Logger& logger)
    : previous_(process_logger.exchange(&logger, std::memory_order_acq_rel)) {}

// Nested objects must end in reverse order, or an earlier logger is put back too soon.
ScopedInstalledLogger::~ScopedInstalledLogger() {
    process_logger.store(previous_, std::memory_order_release);
}

namespace detail {

void install_process_logger(Logger* logger) {
    process_logger.store(logger, std::memory_order_release);
}

}  // namespace detail

}  // namespace tovrin::log
