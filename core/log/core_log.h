// The core library's road to the manager's log. Core code never includes the application, so the
// few lines its modules must write (a record that did not read, a game start, a file left out of a
// backup) go through one process-wide sink that the application installs at start-up and tests
// may replace. Without a sink the lines are dropped.
//
// Any thread: the sink is swapped atomically and called on the thread that logs; it must not block
// for long and must not log back into the core.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace tovrin::core_log {

enum class Level { Debug, Info, Warn, Error };

using Sink = std::function<void(Level level, std::string_view target, const std::string& text)>;

// Makes `sink` the process-wide sink (an empty one drops every line) and returns the previous.
Sink install_sink(Sink sink);

void write(Level level, std::string_view target, const std::string& text) noexcept;

template <typename... A>
void line(Level level, std::string_view target, fmt::format_string<A...> format,
          A&&... args) noexcept {
    try {
        write(level, target, fmt::format(format, std::forward<A>(args)...));
    } catch (...) {
        // A line that cannot be formatted is lost.
    }
}

}  // namespace tovrin::core_log
