// DailyLogFile: the file output's appender. Owns one open descriptor of the current day's file
// ("tovrin.YYYY-MM-DD.log", UTC date) in the log folder and switches to the next day's file when
// a line is appended at or after the next UTC midnight.
//
// Threads: `append` may be called from any thread. Each line goes to the file with one
// unbuffered append; only the day change takes `switch_mutex_`, and writers that notice it wait
// for it. The descriptor number never changes over the life of the object (the next day's file
// is moved onto it), so the crash hook may write to `fd()` from a signal handler at any time.
//
// Failures: opening at start-up fails as a value; a failed day change is reported on the notice
// descriptor and the lines go on into the previous day's file until the following midnight.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "app/logging/log_time.h"
#include "core/core_error.h"
#include "core/result.h"

namespace tovrin::log {

class DailyLogFile {
public:
    // Prunes old files, then opens the file for the UTC date of `now` for appending; when that
    // fails, creates the folder with its parents and tries once more. The error is the reason
    // of the last failed step.
    static Result<std::unique_ptr<DailyLogFile>, IoSource> open(std::filesystem::path folder,
                                                                Clock::time_point now,
                                                                int notice_fd);
    ~DailyLogFile();
    DailyLogFile(const DailyLogFile&) = delete;
    DailyLogFile& operator=(const DailyLogFile&) = delete;

    // Appends one whole line, switching files first when `now` has passed the next UTC midnight.
    void append(std::string_view line, Clock::time_point now) noexcept;

    // Waits until the lines appended so far are on the disk.
    void sync() noexcept;

    int fd() const { return fd_; }
    std::filesystem::path current_path() const;

private:
    DailyLogFile(std::filesystem::path folder, std::string name, int fd, Clock::time_point now,
                 int notice_fd);
    void switch_day(Clock::time_point now);
    void open_day_file(Clock::time_point now);  // called with switch_mutex_ held

    const std::filesystem::path folder_;
    const int notice_fd_;
    const int fd_;
    std::atomic<Clock::rep> next_midnight_;  // ticks of Clock since the epoch
    mutable std::mutex switch_mutex_;        // guards name_ and the day change
    std::string name_;
};

}  // namespace tovrin::log
