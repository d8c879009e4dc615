// Locked<T> and SharedLocked<T>: a value together with the one lock that guards it, so that the
// value can only be reached while the lock is held.
//
// Every access runs a function on the value under the lock and hands back that function's result
// by value (never a reference into the guarded value, which would outlive the lock). Callers keep
// the function short: copy a value in or out, or look a client up and build it. Neither lock is
// recursive, so the function must not reach the same guard again.
//
// C++ locks are not poisoned by a holder that throws: the guard releases the lock on the way out
// and the value stays usable as the holder left it. Any thread.
#pragma once

#include <mutex>
#include <shared_mutex>
#include <utility>

namespace tovrin::app {

// A value behind a mutual-exclusion lock: one holder at a time.
template <class T>
class Locked {
public:
    Locked() = default;
    explicit Locked(T value) : value_(std::move(value)) {}
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    // Runs `use(T&)` with the lock held and returns its result.
    template <class F>
    auto with(F&& use) {
        std::lock_guard lock(mutex_);
        return use(value_);
    }

    T copy() const {
        std::lock_guard lock(mutex_);
        return value_;
    }

    void replace(T value) {
        std::lock_guard lock(mutex_);
        value_ = std::move(value);
    }

private:
    mutable std::mutex mutex_;
    T value_{};
};

// A value behind a reader-writer lock: many readers or one writer.
template <class T>
class SharedLocked {
public:
    SharedLocked() = default;
    explicit SharedLocked(T value) : value_(std::move(value)) {}
    SharedLocked(const SharedLocked&) = delete;
    SharedLocked& operator=(const SharedLocked&) = delete;

    // Runs `use(const T&)` under the read lock and returns its result.
    template <class F>
    auto read(F&& use) const {
        std::shared_lock lock(mutex_);
        return use(std::as_const(value_));
    }

    // Runs `use(T&)` under the write lock and returns its result.
    template <class F>
    auto write(F&& use) {
        std::unique_lock lock(mutex_);
        return use(value_);
    }

    T copy() const {
        std::shared_lock lock(mutex_);
        return value_;
    }

    void replace(T value) {
        std::unique_lock lock(mutex_);
        value_ = std::move(value);
    }

private:
    mutable std::shared_mutex mutex_;
    T value_{};
};

}  // namespace tovrin::app
