// Finding and removing the temporary files that atomic updates left behind.

#include <cerrno>
#include <chrono>
#include <system_error>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/fsutil.h"
#include "core/fsutil/temporary_name.h"

namespace tovrin {

namespace {

namespace fs = std::filesystem;

// A leftover this old is removed even when its process id is taken: no update takes that long.
constexpr std::chrono::hours kAbandonedAfter{1};

bool process_is_running(long pid) {
    if (pid == ::getpid()) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

bool is_old(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    const auto modified = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
    return std::chrono::system_clock::now() - modified > kAbandonedAfter;
}

bool is_plain_file(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::vector<fs::path> remove_leftover_temporaries(const fs::path& folder,
                                                  const std::vector<std::string>& file_names) {
    std::vector<fs::path> removed;
    std::error_code error;
    fs::directory_iterator listing(folder, error);
    for (; !error && listing != fs::directory_iterator(); listing.increment(error)) {
        const fs::path entry = listing->path();
        std::optional<long> writer;
        for (const std::string& name : file_names) {
            writer = writer_of_temporary(entry.filename().native(), name);
            if (writer) break;
        }
        if (!writer || !is_plain_file(entry)) continue;
        if (process_is_running(*writer) && !is_old(entry)) continue;
        if (::unlink(entry.c_str()) == 0) removed.push_back(entry);
    }
    return removed;
}

}  // namespace tovrin
