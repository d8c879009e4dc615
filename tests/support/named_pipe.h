// A named pipe where a file belongs, for tests of readers that must not block on one, and a way
// to run a call that may block without hanging the test.
#pragma once

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <thread>
#include <type_traits>

namespace tovrin::testing {

// Makes a named pipe at `path` (parent folders too). When the object goes, a reader still blocked
// on the pipe is let go (a writer opens and closes it, so the reader sees the end) and the pipe
// is removed.
class NamedPipe {
public:
    explicit NamedPipe(std::filesystem::path path);
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs `call` on a thread of its own; its value, or none when it has not returned within
// `limit` (the thread is then left to finish on its own, so `call` must own what it uses).
template <class Call>
std::optional<std::invoke_result_t<Call>> returns_within(std::chrono::milliseconds limit,
                                                         Call call) {
    std::packaged_task<std::invoke_result_t<Call>()> task(std::move(call));
    auto result = task.get_future();
    std::thread(std::move(task)).detach();
    if (result.wait_for(limit) != std::future_status::ready) return std::nullopt;
    return result.get();
}

}  // namespace tovrin::testing
