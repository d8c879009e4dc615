// Collects the batches a watcher hands to its handler, on the watcher's thread, and lets a test
// wait for a condition over them with a generous deadline (a condition variable, never a sleep).
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>

#include "app/watcher/debounced_watcher.h"

namespace tovrin::testing {

class BatchCollector {
public:
    app::DebouncedWatcher::Handler handler() {
        return [this](const app::WatchBatch& batch) {
            std::lock_guard lock(mutex_);
            batches_.push_back(batch);
            changed_.notify_all();
        };
    }

    // Waits until `done` holds for the batches so far; false when 20 seconds pass first.
    bool wait_for(const std::function<bool(const std::vector<app::WatchBatch>&)>& done) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return done(batches_); });
    }

    // Waits until some event names `path`.
    bool wait_for_path(const std::filesystem::path& path) {
        return wait_for([&](const auto& batches) { return count_batches_with(batches, path) > 0; });
    }

    std::vector<app::WatchBatch> batches() {
        std::lock_guard lock(mutex_);
        return batches_;
    }

    static int count_batches_with(const std::vector<app::WatchBatch>& batches,
                                  const std::filesystem::path& path) {
        int count = 0;
        for (const app::WatchBatch& batch : batches) {
            const auto* events = std::get_if<std::vector<app::WatchEvent>>(&batch);
            if (events == nullptr) continue;
            bool found = false;
            for (const app::WatchEvent& event : *events) {
                for (const auto& p : event.paths) found = found || p == path;
            }
            count += found ? 1 : 0;
        }
        return count;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<app::WatchBatch> batches_;
};

}  // namespace tovrin::testing
