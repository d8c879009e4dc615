// Helpers shared by the logging tests: a settable clock, a time-zone override, a descriptor that
// collects console output in a file, and fabricated old log files.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "app/logging/log_time.h"
#include "support/temp_dir.h"

namespace tovrin::log::testing {

inline Clock::time_point utc_time(int year, unsigned month, unsigned day, int hour = 0,
                                  int minute = 0, int second = 0, int millisecond = 0) {
    using namespace std::chrono;
    const sys_days date =
        std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day};
    return Clock::time_point{date + hours{hour} + minutes{minute} + seconds{second} +
                             milliseconds{millisecond}};
}

// A clock that stands still until the test moves it.
class FakeClock {
public:
    explicit FakeClock(Clock::time_point start)
        : now_(std::make_shared<Clock::time_point>(start)) {}
    void set(Clock::time_point time) { *now_ = time; }
    std::function<Clock::time_point()> function() const {
        return [now = now_] { return *now; };
    }

private:
    std::shared_ptr<Clock::time_point> now_;
};

// Sets TZ for the life of the object (POSIX form, e.g. "XYZ-10:30" is UTC+10:30).
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone() {
        if (previous_)
            ::setenv("TZ", previous_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

// A file that stands in for standard output or standard error.
class CapturedOutput {
public:
    explicit CapturedOutput(std::filesystem::path file)
        : file_(std::move(file)),
          fd_(::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644)) {}
    ~CapturedOutput() { ::close(fd_); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return file_; }
    std::string text() const { return tovrin::testing::read_file(file_); }

private:
    std::filesystem::path file_;
    int fd_;
};

// Creates "tovrin.<date>.log" files for `count` consecutive days from `first_day`, each one
// modified a day after the one before; returns their names, oldest first.
inline std::vector<std::string> make_daily_log_files(const std::filesystem::path& folder,
                                                     Clock::time_point first_day, int count) {
    std::filesystem::create_directories(folder);
    std::vector<std::string> names;
    const auto file_now = std::filesystem::file_time_type::clock::now();
    for (int i = 0; i < count; ++i) {
        const auto day = first_day + std::chrono::days{i};
        auto name = "tovrin." + utc_date_text(day) + ".log";
        std::ofstream(folder / name) << "old line " << i << "\n";
        std::filesystem::last_write_time(
            folder / name, file_now - std::chrono::days{count - i} - std::chrono::hours{1});
        names.push_back(std::move(name));
    }
    return names;
}

// The names of the manager log files in `folder`, sorted.
inline std::vector<std::string> log_file_names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto name = entry.path().filename().string();
        if (name.rfind("tovrin", 0) == 0 && name.size() >= 3 &&
            name.compare(name.size() - 3, 3, "log") == 0)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tovrin::log::testing
