#include "app/logging/daily_log_file.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include "app/logging/fd_output.h"
#include "app/logging/log_files.h"

namespace tovrin::log {

namespace fs = std::filesystem;

namespace {

Result<int, IoSource> open_for_append(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return Err{os_io_source(errno)};
    return fd;
}

// Opens `folder`/`name`, creating the folder and trying once more when the first open fails.
Result<int, IoSource> open_creating_folder(const fs::path& folder, const std::string& name) {
    auto first = open_for_append(folder / name);
    if (first.ok()) return first;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return Err{os_io_source(ec)};
    return open_for_append(folder / name);
}

}  // namespace

Result<std::unique_ptr<DailyLogFile>, IoSource> DailyLogFile::open(fs::path folder,
                                                                   Clock::time_point now,
                                                                   int notice_fd) {
    auto name = log_file_name(now);
    prune_log_files(folder, name, log_files_kept, notice_fd);
    auto fd = open_creating_folder(folder, name);
    if (!fd.ok()) return Err{std::move(fd).error()};
    return std::unique_ptr<DailyLogFile>(
        new DailyLogFile(std::move(folder), std::move(name), *fd, now, notice_fd));
}

DailyLogFile::DailyLogFile(fs::path folder, std::string name, int fd, Clock::time_point now,
                           int notice_fd)
    : folder_(std::move(folder)),
      notice_fd_(notice_fd),
      fd_(fd),
      next_midnight_(next_utc_midnight(now).time_since_epoch().count()),
      name_(std::move(name)) {}

DailyLogFile::~DailyLogFile() { ::close(fd_); }

void DailyLogFile::append(std::string_view line, Clock::time_point now) noexcept {
    if (now.time_since_epoch().count() >= next_midnight_.load(std::memory_order_acquire)) {
        try {
            switch_day(now);
        } catch (...) {
            // Out of memory while switching: stay with the current file.
        }
    }
    write_fully(fd_, line);
}

void DailyLogFile::switch_day(Clock::time_point now) {
    std::lock_guard lock(switch_mutex_);
    if (now.time_since_epoch().count() < next_midnight_.load(std::memory_order_relaxed)) return;
    open_day_file(now);
    // Published only now, so writers that noticed the day change wait here for the new file.
    // Whether or not the switch worked, the next attempt is at the following midnight.
    next_midnight_.store(next_utc_midnight(now).time_since_epoch().count(),
                         std::memory_order_release);
}

void DailyLogFile::open_day_file(Clock::time_point now) {
    auto name = log_file_name(now);
    if (name == name_) return;
    prune_log_files(folder_, name, log_files_kept, notice_fd_);
    auto fd = open_creating_folder(folder_, name);
    if (!fd.ok()) {
        write_notice(notice_fd_, fmt::format("Could not open the log file {}: {}",
                                             path_text(folder_ / name), fd.error().text));
        return;
    }
    // Moving the new file onto the old descriptor number closes the old file.
    const bool moved = ::dup3(*fd, fd_, O_CLOEXEC) >= 0;
    const int move_errno = errno;
    ::close(*fd);
    if (!moved) {
        write_notice(notice_fd_,
                     fmt::format("Could not open the log file {}: {}", path_text(folder_ / name),
                                 os_io_source(move_errno).text));
        return;
    }
    name_ = std::move(name);
}

void DailyLogFile::sync() noexcept { ::fdatasync(fd_); }

fs::path DailyLogFile::current_path() const {
    std::lock_guard lock(switch_mutex_);
    return folder_ / name_;
}

}  // namespace tovrin::log
