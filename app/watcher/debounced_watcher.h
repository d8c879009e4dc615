// A debounced file-system watcher over inotify: folders are registered recursively (every folder
// below them, also those made later) or alone (their direct entries only); raw events are
// collected per path, and at every tick the handler receives one batch with the events of the
// paths that have had no new event for the timeout. Watcher errors (a lost-events overflow, a
// failed read) are handed over the same way, in a batch of their own at the next tick.
//
// Threads: the watcher runs one thread of its own, which reads the events and calls the handler,
// one batch at a time. `watch` may be called from any thread while it runs. Destroying the
// watcher stops and joins its thread, so after the destructor returns the handler is never
// called again; the destructor must therefore not run inside the handler, and the handler must
// not wait for anything that the destroying thread holds.
//
// Links below a recursively watched folder are not followed. Errors are texts (the system's
// description); nothing is logged here.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/result.h"

namespace tovrin::app {

enum class WatchEventKind {
    Access,  // a file written to was closed
    Create,
    Modify,  // content or metadata
    Remove,
    Rename,  // moved away from or to the path
    Other,
};

struct WatchEvent {
    WatchEventKind kind = WatchEventKind::Other;
    std::vector<std::filesystem::path> paths;
};

struct WatcherError {
    std::string message;
    std::vector<std::filesystem::path> paths;
};

using WatchBatch = std::variant<std::vector<WatchEvent>, std::vector<WatcherError>>;

enum class WatchMode { Recursive, NonRecursive };

class DebouncedWatcher {
public:
    using Handler = std::function<void(const WatchBatch&)>;

    // Starts a watcher with no folders yet. Fails with the system's text when inotify or the
    // thread cannot be set up.
    static Result<std::unique_ptr<DebouncedWatcher>, std::string> start(
        std::chrono::milliseconds timeout, std::chrono::milliseconds tick, Handler handler);

    ~DebouncedWatcher();
    DebouncedWatcher(const DebouncedWatcher&) = delete;
    DebouncedWatcher& operator=(const DebouncedWatcher&) = delete;

    // Registers `folder` (links followed for the folder itself). Fails with the system's text
    // when the folder, or with Recursive one of the folders below it, cannot be watched.
    StatusOf<std::string> watch(const std::filesystem::path& folder, WatchMode mode);

private:
    struct State;
    explicit DebouncedWatcher(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace tovrin::app
