// OperationLock: the lock the long operations (installs, updates, dependency fixes, modlist
// applies, data-folder backups and restores, clearing the mod cache, the manager-folder move, the
// cloud identity move, launches) hold for their whole run, downloads and file work included, so
// that they run one at a time.
//
// One holder at a time and no data. A task waiting for it blocks its own worker thread; the
// command pool grows, so the other commands go on meanwhile. Unlike std::mutex it may be released
// by another thread than the one that took it, so an operation may hand its hold to the task that
// finishes its work. The folder watcher only tries it (try_lock) and never waits.
//
// Meets the Lockable requirements: use it with std::unique_lock or std::lock_guard. Any thread.
#pragma once

#include <condition_variable>
#include <mutex>

namespace tovrin::app {

class OperationLock {
public:
    OperationLock() = default;
    OperationLock(const OperationLock&) = delete;
    OperationLock& operator=(const OperationLock&) = delete;

    // Waits until the lock is free, then holds it.
    void lock();
    // Holds the lock when it is free; false, at once, when another holds it.
    bool try_lock();
    // Frees the lock and wakes one waiter. Only the current holder calls this.
    void unlock();

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    bool held_ = false;
};

}  // namespace tovrin::app
