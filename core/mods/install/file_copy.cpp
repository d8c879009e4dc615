// A byte copy into a fresh file, synced or only sent on its way to the disk.

#include "core/mods/install/file_copy.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace tovrin::mods {

namespace {

std::error_code last_os_error() { return std::error_code(errno, std::generic_category()); }

int open_retrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

std::error_code write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return last_os_error();
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return {};
}

std::error_code copy_contents(int from, int to) {
    char buffer[128 * 1024];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0) return {};
        if (got < 0) {
            if (errno == EINTR) continue;
            return last_os_error();
        }
        if (auto error = write_all(to, buffer, static_cast<std::size_t>(got))) return error;
    }
}

std::error_code flush(int fd, CopyFlush how) {
    if (how == CopyFlush::Sync) return ::fsync(fd) == 0 ? std::error_code{} : last_os_error();
    // Only a hint: a file system that cannot start the writeback early still writes on the
    // batch's fsync.
    (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    return {};
}

}  // namespace

std::error_code copy_into_new_file(const std::filesystem::path& source,
                                   const std::filesystem::path& copy, CopyFlush how) {
    const int from = open_retrying(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return last_os_error();
    if (::unlink(copy.c_str()) != 0 && errno != ENOENT) {
        const auto error = last_os_error();
        ::close(from);
        return error;
    }
    const int to =
        open_retrying(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (to < 0) {
        const auto error = last_os_error();
        ::close(from);
        return error;
    }
    std::error_code error = copy_contents(from, to);
    if (!error) error = flush(to, how);
    if (::close(to) != 0 && !error) error = last_os_error();
    ::close(from);
    return error;
}

Status create_parent_of(const std::filesystem::path& target) {
    const std::filesystem::path parent = target.parent_path();
    if (parent.empty()) return ok_status;
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) return Err{path_io_error(parent, error)};
    return ok_status;
}

}  // namespace tovrin::mods
