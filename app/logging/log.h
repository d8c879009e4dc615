// The manager's process-wide log: what every module includes to write a line.
//
//     log::info("tovrin_app::state", "Loaded {} mods", count);
//
// A line has a level, a target (the module path of the code that logs, such as
// `tovrin_app::state`, or `tovrin_ui` for the page's messages) and a message that may hold line
// breaks. Lines go through the logger installed by `init_logging` (log_setup.h); before that, or
// when their level and target do not pass the filter, they are dropped. Emitting never throws
// and never waits for the disk: each line is handed to the system with one unbuffered write per
// output by the calling thread. Any thread.
#pragma once

#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "app/logging/level.h"

namespace tovrin::log {

class Logger;

// The process-wide logger; null until one is installed.
Logger* installed_logger();

// Whether a line of `level` and `target` would be written anywhere.
bool enabled(Level level, std::string_view target);

void write(Level level, std::string_view target, std::string_view message) noexcept;

// Waits until everything written so far is on the disk. Lines are never held back in memory, so
// this matters only for a power cut; readers of the file see every line at once.
void flush() noexcept;

// Makes `logger` the process-wide logger for the life of this object, then puts the previous
// one back. For tests that check what a module logs; not for use while other threads log.
class ScopedInstalledLogger {
public:
    explicit ScopedInstalledLogger(Logger& logger);
    ~ScopedInstalledLogger();
    ScopedInstalledLogger(const ScopedInstalledLogger&) = delete;
    ScopedInstalledLogger& operator=(const ScopedInstalledLogger&) = delete;

private:
    Logger* previous_;
};

namespace detail {

// Makes `logger` the process-wide logger for good; only init_logging calls this.
void install_process_logger(Logger* logger);

template <typename... A>
void emit(Level level, std::string_view target, fmt::format_string<A...> format,
          A&&... args) noexcept {
    if (!enabled(level, target)) return;
    try {
        write(level, target, fmt::format(format, std::forward<A>(args)...));
    } catch (...) {
        // A line that cannot be formatted is lost.
    }
}

}  // namespace detail

template <typename... A>
void trace(std::string_view target, fmt::format_string<A...> format, A&&... args) noexcept {
    detail::emit(Level::Trace, target, format, std::forward<A>(args)...);
}
template <typename... A>
void debug(std::string_view target, fmt::format_string<A...> format, A&&... args) noexcept {
    detail::emit(Level::Debug, target, format, std::forward<A>(args)...);
}
template <typename... A>
void info(std::string_view target, fmt::format_string<A...> format, A&&... args) noexcept {
    detail::emit(Level::Info, target, format, std::forward<A>(args)...);
}
template <typename... A>
void warn(std::string_view target, fmt::format_string<A...> format, A&&... args) noexcept {
    detail::emit(Level::Warn, target, format, std::forward<A>(args)...);
}
template <typename... A>
void error(std::string_view target, fmt::format_string<A...> format, A&&... args) noexcept {
    detail::emit(Level::Error, target, format, std::forward<A>(args)...);
}

}  // namespace tovrin::log
