#include "app/bridge/worker_pool.h"

#include <algorithm>
#include <exception>

#include "app/logging/log.h"

namespace tovrin::app {

namespace {

void run_guarded(Task& task) noexcept {
    try {
        task();
    } catch (const std::exception& e) {
        log::error("tovrin_app::bridge", "A background task stopped unexpectedly: {}", e.what());
    } catch (...) {
        log::error("tovrin_app::bridge", "A background task stopped unexpectedly");
    }
}

}  // namespace

WorkerPool::WorkerPool(std::chrono::milliseconds keep_alive) : keep_alive_(keep_alive) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // A task still running may post more work, which may start another thread: join until no
    // thread is left.
    for (;;) {
        std::list<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
            retired_.clear();
        }
        if (threads.empty()) return;
        for (auto& thread : threads) thread.join();
    }
}

void WorkerPool::post(Task task) {
    std::unique_lock lock(mutex_);
    join_retired_threads(lock);
    queue_.push_back(std::move(task));
    // Every queued task needs an idle thread of its own, or it would wait for a busy one.
    if (idle_ >= queue_.size()) {
        wake_.notify_one();
        return;
    }
    try {
        threads_.emplace_back([this] { work_loop(); });
    } catch (...) {
        // No thread could be started (the process is out of memory or of threads). A thread
        // that is still there takes the task once it is free; with none, the task is taken back
        // and the failure goes to the caller.
        if (threads_.size() > retired_.size()) return;
        Task taken_back = std::move(queue_.back());
        queue_.pop_back();
        lock.unlock();
        taken_back = Task{};  // what the task owned goes away outside the lock
        throw;
    }
}

std::size_t WorkerPool::thread_count() const {
    std::lock_guard lock(mutex_);
    return threads_.size() - retired_.size();
}

void WorkerPool::work_loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!queue_.empty()) {
            Task task = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            run_guarded(task);
            task = Task{};  // what the task owned goes away outside the lock
            lock.lock();
            continue;
        }
        if (stopping_) return;
        ++idle_;
        const bool woken =
            wake_.wait_for(lock, keep_alive_, [this] { return !queue_.empty() || stopping_; });
        --idle_;
        if (!woken) break;
    }
    // Idle for the whole keep-alive time: this thread ends, and the next post joins it.
    retired_.push_back(std::this_thread::get_id());
}

void WorkerPool::join_retired_threads(std::unique_lock<std::mutex>&) {
    for (const auto id : retired_) {
        const auto it = std::find_if(threads_.begin(), threads_.end(),
                                     [id](const std::thread& t) { return t.get_id() == id; });
        if (it == threads_.end()) continue;
        it->join();  // it only returns from its loop, which holds no lock any more
        threads_.erase(it);
    }
    retired_.clear();
}

}  // namespace tovrin::app
