// inotify, a poll loop on the watcher's own thread, and the per-path debounce.

#include "app/watcher/debounced_watcher.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

#include <fmt/format.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "core/fsutil.h"

namespace tovrin::app {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::uint32_t kEventMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM |
                                     IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_CLOSE_WRITE;

// Callers pass `errno` in at once, before another call can change it.
std::string system_text(int error) {
    return fmt::format("{} (os error {})", std::strerror(error), error);
}

// Tests bits rather than equality, since the mask also carries flags such as IN_ISDIR. The first
// match wins, and a mask with none of the listed bits, such as IN_UNMOUNT, becomes Other.
WatchEventKind kind_of(std::uint32_t mask) {
    if (mask & IN_CREATE) return WatchEventKind::Create;
    if (mask & (IN_DELETE | IN_DELETE_SELF)) return WatchEventKind::Remove;
    if (mask & (IN_MODIFY | IN_ATTRIB)) return WatchEventKind::Modify;
    if (mask & (IN_MOVED_FROM | IN_MOVED_TO | IN_MOVE_SELF)) return WatchEventKind::Rename;
    if (mask & IN_CLOSE_WRITE) return WatchEventKind::Access;
    return WatchEventKind::Other;
}

// Compares whole components, so "/mods/ab" is not inside "/mods/a" as a text prefix would suggest.
// A folder counts as inside itself.
bool is_inside(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

// The events of one path since its last quiet period, in arrival order, repeats folded.
struct PendingPath {
    fs::path path;
    std::vector<WatchEventKind> kinds;
    Clock::time_point last;
};

}  // namespace

// Everything the thread works on, held behind a pointer so that its address stays the same while
// the owning object is handed around. The thread must be joined before this is destroyed, because
// the destructor closes the descriptors it polls.
struct DebouncedWatcher::State {
    std::chrono::milliseconds timeout;
    std::chrono::milliseconds tick;
    Handler handler;
    int inotify_fd = -1;
    int wake_fd = -1;
    std::thread thread;

    struct Watch {
        fs::path path;
        bool recursive = false;
    };
    std::mutex watches_mutex;  // guards `watches`; `watch` and the thread both use it
    std::unordered_map<int, Watch> watches;

    // Touched by the watcher thread only: the paths in order of their first event, with an index
    // by path text so that a burst of many files stays linear.
    std::vector<PendingPath> pending;
    std::unordered_map<std::string, std::size_t> pending_index;
    std::vector<WatcherError> errors;

    ~State() {
        if (inotify_fd >= 0) ::close(inotify_fd);
        if (wake_fd >= 0) ::close(wake_fd);
    }

    // Needs `watches_mutex` held. On failure `errno` still tells the caller why. inotify returns
    // the same descriptor for a folder it already watches, so the entry may exist: its path is
    // replaced, but a recursive watch stays recursive when the folder is added again alone.
    std::optional<int> add_one_locked(const fs::path& folder, bool recursive, bool follow) {
        std::uint32_t mask = kEventMask | IN_ONLYDIR;
        if (!follow) mask |= IN_DONT_FOLLOW;
        const int wd = ::inotify_add_watch(inotify_fd, folder.c_str(), mask);
        if (wd < 0) return std::nullopt;
        Watch& watch = watches[wd];
        watch.path = folder;
        watch.recursive = watch.recursive || recursive;
        return wd;
    }

    // Watches every folder below `folder` (links not followed); the first failure is the result.
    StatusOf<std::string> add_below_locked(const fs::path& folder) {
        FolderWalk walk(folder);
        while (auto entry = walk.next_walk_entry()) {
            std::error_code error;
            // `is_directory` follows links, so the second test is what keeps linked folders out.
            if (!entry->is_directory(error) || entry->is_symlink(error)) continue;
            if (!add_one_locked(entry->path(), true, false)) {
                if (errno == ENOENT) continue;  // removed meanwhile
                return Err{fmt::format("{}: {}", path_text(entry->path()), system_text(errno))};
            }
        }
        return ok_status;
    }

    // Needs `watches_mutex` held. Drops the watches of `folder` and of everything below it, as
    // their stored paths are wrong once it has moved. The kernel answers each removal with
    // IN_IGNORED, which `take_event` skips because the descriptor is no longer in the map.
    void forget_below_locked(const fs::path& folder) {
        for (auto it = watches.begin(); it != watches.end();) {
            if (is_inside(it->second.path, folder)) {
                ::inotify_rm_watch(inotify_fd, it->first);
                it = watches.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Only neighbouring repeats fold: Create, Modify, Modify, Access, Modify is kept as Create,
    // Modify, Access, Modify. Even a folded event moves `last`, so a file being written
    // continuously stays pending until the writing pauses.
    void record(const fs::path& path, WatchEventKind kind, Clock::time_point now) {
        const auto [slot, inserted] = pending_index.try_emplace(path.native(), pending.size());
        if (inserted) {
            pending.push_back(PendingPath{path, {kind}, now});
            return;
        }
        PendingPath& entry = pending[slot->second];
        if (entry.kinds.back() != kind) entry.kinds.push_back(kind);
        entry.last = now;
    }

    void take_event(const inotify_event& event, Clock::time_point now) {
        // Tested before the lookup because an overflow event belongs to no watch; its descriptor
        // is -1.
        if (event.mask & IN_Q_OVERFLOW) {
            errors.push_back(
                WatcherError{"too many file-system changes at once; some were missed", {}});
            return;
        }
        std::lock_guard lock(watches_mutex);
        const auto found = watches.find(event.wd);
        if (found == watches.end()) return;
        // The kernel has already dropped this watch, for instance because the folder was deleted,
        // so only the map entry is left to remove.
        if (event.mask & IN_IGNORED) {
            watches.erase(found);
            return;
        }
        // Copied because the calls below change the map, and an insertion can rehash it and
        // invalidate `found`.
        const Watch watch = found->second;
        // A zero length means that the event concerns the watched folder itself rather than an
        // entry in it.
        const fs::path path = event.len > 0 ? watch.path / event.name : watch.path;
        // Keeps the watches in step with the tree. A folder renamed from a to b inside a watched
        // one arrives as IN_MOVED_FROM a, which forgets the old paths, then IN_MOVED_TO b, which
        // registers the folder and those below it under the new name.
        if (watch.recursive && (event.mask & IN_ISDIR) && event.len > 0) {
            if (event.mask & IN_MOVED_FROM) forget_below_locked(path);
            if (event.mask & (IN_CREATE | IN_MOVED_TO)) {
                if (add_one_locked(path, true, false)) {
                    if (auto below = add_below_locked(path); !below)
                        errors.push_back(WatcherError{std::move(below).error(), {path}});
                }
            }
        }
        record(path, kind_of(event.mask), now);
    }

    void read_events() {
        // Aligned because events are read in place through a cast pointer. One read can return
        // many events, all of them whole.
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t got = ::read(inotify_fd, buffer, sizeof buffer);
            if (got < 0) {
                if (errno == EINTR) continue;
                // The descriptor is non-blocking, so EAGAIN is the normal end: the queue is empty.
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    errors.push_back(WatcherError{system_text(errno), {}});
                return;
            }
            const Clock::time_point now = Clock::now();
            for (ssize_t offset = 0; offset < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                take_event(*event, now);
                // `len` includes the padding after the name, so the sum lands exactly on the next
                // event.
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

    void deliver(const WatchBatch& batch) {
        try {
            handler(batch);
        } catch (...) {
            // A failing handler loses its batch, not the watcher.
        }
    }

    // Hands over errors first, then the paths quiet for at least `timeout`. With 600 ms and a 150
    // ms tick, a path last touched at 0 goes out at the first tick from 600 ms on. No lock is held
    // during the handler, so it may call `watch`.
    void flush(Clock::time_point now) {
        if (!errors.empty()) {
            std::vector<WatcherError> batch;
            batch.swap(errors);
            deliver(WatchBatch(std::move(batch)));
        }
        std::vector<WatchEvent> events;
        std::vector<PendingPath> waiting;
        for (PendingPath& entry : pending) {
            if (now - entry.last < timeout) {
                waiting.push_back(std::move(entry));
                continue;
            }
            for (WatchEventKind kind : entry.kinds)
                events.push_back(WatchEvent{kind, {entry.path}});
        }
        // Paths still waiting keep their order but change position, so the index is rebuilt to
        // match.
        pending = std::move(waiting);
        pending_index.clear();
        for (std::size_t i = 0; i < pending.size(); ++i)
            pending_index.emplace(pending[i].path.native(), i);
        if (!events.empty()) deliver(WatchBatch(std::move(events)));
    }

    void run() {
        Clock::time_point next_tick = Clock::now() + tick;
        for (;;) {
            // Rounded up, since truncating a remainder of 0.4 ms to 0 would make `poll` return at
            // once, over and over, until the tick. The clamp below matters too: a negative timeout
            // would wait without end.
            const auto wait =
                std::chrono::ceil<std::chrono::milliseconds>(next_tick - Clock::now());
            pollfd fds[2] = {{inotify_fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
            const int ready =
                ::poll(fds, 2, static_cast<int>(std::max<long long>(0, wait.count())));
            if (ready < 0 && errno != EINTR) errors.push_back(WatcherError{system_text(errno), {}});
            // Stopping comes before reading, so events still pending at that moment are not
            // delivered. When `poll` fails, `revents` keeps its initial 0 and the loop goes on to
            // the tick check.
            if (fds[1].revents != 0) return;
            if (fds[0].revents & POLLIN) read_events();
            const Clock::time_point now = Clock::now();
            if (now >= next_tick) {
                flush(now);
                // Counted from `now`, not from the missed tick, so a slow handler is not followed
                // by a run of catch-up ticks.
                next_tick = now + tick;
            }
        }
    }
};

Result<std::unique_ptr<DebouncedWatcher>, std::string> DebouncedWatcher::start(
    std::chrono::milliseconds timeout, std::chrono::milliseconds tick, Handler handler) {
    auto state = std::make_unique<State>();
    state->timeout = timeout;
    state->tick = tick;
    state->handler = std::move(handler);
    state->inotify_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Each early return destroys `state`, whose destructor closes the descriptors opened so far.
    if (state->inotify_fd < 0) return Err{system_text(errno)};
    state->wake_fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (state->wake_fd < 0) return Err{system_text(errno)};
    try {
        State* raw = state.get();
        // Started last, because the thread reads the fields set above without a lock.
        state->thread = std::thread([raw] { raw->run(); });
    } catch (const std::system_error& error) {
        return Err{std::string(error.what())};
    }
    return std::unique_ptr<DebouncedWatcher>(new DebouncedWatcher(std::move(state)));
}

DebouncedWatcher::DebouncedWatcher(std::unique_ptr<State> state) : state_(std::move(state)) {}

DebouncedWatcher::~DebouncedWatcher() {
    // Any non-zero value makes the eventfd readable, which wakes `poll` without waiting for the
    // tick. The join has to finish before `state_` is released.
    const std::uint64_t one = 1;
    (void)!::write(state_->wake_fd, &one, sizeof one);
    if (state_->thread.joinable()) state_->thread.join();
}

StatusOf<std::string> DebouncedWatcher::watch(const fs::path& folder, WatchMode mode) {
    std::lock_guard lock(state_->watches_mutex);
    const bool recursive = mode == WatchMode::Recursive;
    // `errno` is read under the same lock, directly after the failed call. A later failure below
    // the folder does not undo the watches already added.
    if (!state_->add_one_locked(folder, recursive, true)) return Err{system_text(errno)};
    if (recursive) return state_->add_below_locked(folder);
    return ok_status;
}

}  // namespace tovrin::app
