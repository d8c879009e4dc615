/*
 * Keeps one process-wide function that ends the application and swaps or copies it under a mutex.
 * Installing and the scoped replacement both go through the same exchange, while a request works
 * on its own copy.
 */
#include "app/exit_request.h"

#include <mutex>
#include <utility>

namespace tovrin::app {

namespace {

struct ExitSlot {
    std::mutex lock;
    ExitRequester requester;
};

ExitSlot& slot() {
    // Never destroyed: a command task may ask for the exit while the process ends.
    static auto* const instance = new ExitSlot;
    return *instance;
}

ExitRequester exchange_requester(ExitRequester requester) {
    auto& s = slot();
    const std::lock_guard guard(s.lock);
    return std::exchange(s.requester, std::move(requester));
}

}  // namespace

void install_exit_requester(ExitRequester requester) { exchange_requester(std::move(requester)); }

bool request_exit(int code) {
    ExitRequester requester;
    {
        auto& s = slot();
        const std::lock_guard guard(s.lock);
        // Calling the copy after the lock is released lets the requester install another one
        // without deadlock.
        requester = s.requester;
    }
    if (!requester) return false;
    requester(code);
    return true;
}

ScopedExitRequester::ScopedExitRequester(ExitRequester requester)
    : previous_(exchange_requester(std::move(requester))) {}

// Nested objects must end in reverse order, or an outdated requester is put back.
ScopedExitRequester::~ScopedExitRequester() { exchange_requester(std::move(previous_)); }

}  // namespace tovrin::app
