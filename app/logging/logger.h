// Logger: one logger with a console output and, when its file could be opened, a file output.
//
// The process-wide logger of the manager is one Logger (see log.h); tests build their own with
// a temporary log folder, their own console descriptor and a fake clock, so no test depends on
// another's state.
//
// Threads: `write` may be called from any thread at any time. Each line is formatted by the
// calling thread and written, unbuffered, with one write call per output, so lines of different
// threads never interleave within a line; there is no writer thread and nothing to flush. The
// only lock is the file output's day-change lock (DailyLogFile). `write` never throws: a line
// that cannot be formatted or written is lost for that output, and nothing is reported.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "app/logging/level.h"
#include "app/logging/level_filter.h"
#include "app/logging/log_time.h"

namespace tovrin::log {

class DailyLogFile;

inline constexpr std::string_view logging_target = "tovrin_app::logging";

struct LoggerOptions {
    // The log folder; without one the logger has only its console output.
    std::optional<std::filesystem::path> log_dir;
    // The filter of both outputs (each applies its own copy of the same filter).
    LevelFilter filter = LevelFilter::for_detailed_logging(false);
    // Where console lines go (standard output); -1 for no console output.
    int console_fd = 1;
    bool console_colour = false;
    // Where the logger's own problems go (standard error).
    int notice_fd = 2;
    // The clock of time stamps and of the day change.
    std::function<Clock::time_point()> clock = [] { return Clock::now(); };
};

// What the crash hook needs to write a line without the logger's help (inside a signal handler).
struct CrashOutputs {
    int file_fd = -1;     // -1 when there is no file output or ERROR of the logging target
    int console_fd = -1;  // is filtered out
    bool console_colour = false;
    long utc_offset_seconds = 0;  // the local offset seen by the latest line
};

class Logger {
public:
    // Opens the file output in `options.log_dir` (pruning old files first). When that fails,
    // the logger keeps only its console output and logs WARN "Could not open the log file in
    // {}: {}" with the folder and the reason.
    explicit Logger(LoggerOptions options);
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    // Whether a line of `level` and `target` passes the filter of any output.
    bool enabled(Level level, std::string_view target) const;

    // Writes one line (secrets in `message` masked, its control characters escaped, so that no
    // text can forge a line or send escapes to a terminal) to every output whose filter it
    // passes.
    void write(Level level, std::string_view target, std::string_view message) noexcept;

    // The same for a report of several lines of our own (a crash with its stack trace): line
    // feeds are kept, every other control character is escaped.
    void write_report(Level level, std::string_view target, std::string_view report) noexcept;

    // Waits until the lines written so far are on the disk.
    void flush() noexcept;

    bool has_file_output() const { return file_ != nullptr; }
    // The file being written now; nothing without a file output.
    std::optional<std::filesystem::path> current_file() const;

    CrashOutputs crash_outputs() const;

private:
    void write_safe(Level level, std::string_view target, std::string_view message,
                    bool keep_line_feeds) noexcept;

    LoggerOptions options_;
    std::unique_ptr<DailyLogFile> file_;
    std::atomic<long> last_utc_offset_{0};
};

}  // namespace tovrin::log
