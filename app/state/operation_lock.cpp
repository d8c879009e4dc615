/*
 * Builds the lock from a flag, with a mutex held only while the flag is read or set.
 */
#include "app/state/operation_lock.h"

namespace tovrin::app {

void OperationLock::lock() {
    std::unique_lock guard(mutex_);
    // The flag is tested again after waking, since a try_lock may have taken the lock first.
    freed_.wait(guard, [this] { return !held_; });
    held_ = true;
}

bool OperationLock::try_lock() {
    std::lock_guard guard(mutex_);
    if (held_) return false;
    held_ = true;
    return true;
}

void OperationLock::unlock() {
    {
        std::lock_guard guard(mutex_);
        held_ = false;
    }
    freed_.notify_one();
}

}  // namespace tovrin::app
