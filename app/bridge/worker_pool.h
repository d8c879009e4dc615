// WorkerPool: a growable pool of threads for work that may block (file work, blocking HTTP
// transfers, waiting for a lock or for another pool). A posted task never waits for a busy
// thread: when no thread is idle, the pool starts one more. A thread that has been idle for the
// keep-alive time ends, so a burst of work does not leave its threads behind.
//
// Tasks run in the order they were posted as threads become free; the pool promises nothing
// about their order beyond that. A task should not let an exception escape (a command's task
// answers its call with the failure itself); one that does is logged at ERROR level (target
// `tovrin_app::bridge`) and the thread goes on with the next task, so it never ends the process.
//
// Threads: `post` may be called from any thread, also from a task of the same pool. The
// destructor lets every posted task run to its end, then joins the threads; it must not be
// called from a task of the pool itself. One mutex guards the queue and the thread list.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace tovrin::app {

// A move-only callable without arguments or result: one unit of work for a pool. It may own
// values that cannot be copied, such as a call's one-shot responder.
class Task {
public:
    Task() = default;
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Task> &&
                                                std::is_invocable_v<F&>>>
    Task(F work) : work_(std::make_unique<Holder<F>>(std::move(work))) {}

    explicit operator bool() const { return work_ != nullptr; }
    void operator()() { work_->run(); }

private:
    struct Work {
        virtual ~Work() = default;
        virtual void run() = 0;
    };
    template <class F>
    struct Holder final : Work {
        explicit Holder(F f) : work(std::move(f)) {}
        void run() override { work(); }
        F work;
    };
    std::unique_ptr<Work> work_;
};

class WorkerPool {
public:
    static constexpr std::chrono::seconds default_keep_alive{10};

    explicit WorkerPool(std::chrono::milliseconds keep_alive = default_keep_alive);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Queues `task` and makes sure a thread will pick it up without waiting for another task.
    // When no thread can be started, a thread of the pool takes the task once it is free; when
    // the pool has none, the task is destroyed unrun and the failure (std::system_error,
    // std::bad_alloc) is thrown, as it is when the task cannot be queued.
    void post(Task task);

    // The threads that exist right now (busy or idle).
    std::size_t thread_count() const;

private:
    void work_loop();
    void join_retired_threads(std::unique_lock<std::mutex>& lock);

    const std::chrono::milliseconds keep_alive_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    std::list<std::thread> threads_;
    std::vector<std::thread::id> retired_;  // threads that ended and wait to be joined
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace tovrin::app
