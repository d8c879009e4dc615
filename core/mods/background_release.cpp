#include "core/mods/background_release.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tovrin::mods::background_release_detail {
namespace {

struct Pending {
    std::mutex mutex;
    std::condition_variable done;
    int count = 0;
};

// Never destroyed: a release that ends after the wait at exit gave up still finds it.
Pending& pending() {
    static Pending* const state = new Pending;
    return *state;
}

struct WaitAtExit {
    WaitAtExit() { pending(); }
    ~WaitAtExit() {
        Pending& state = pending();
        std::unique_lock lock(state.mutex);
        state.done.wait_for(lock, std::chrono::seconds(5), [&] { return state.count == 0; });
    }
};

const WaitAtExit wait_at_exit;

}  // namespace

void note_queued() {
    const std::lock_guard lock(pending().mutex);
    ++pending().count;
}

void note_done() {
    Pending& state = pending();
    const std::lock_guard lock(state.mutex);
    if (--state.count == 0) state.done.notify_all();
}

}  // namespace tovrin::mods::background_release_detail
