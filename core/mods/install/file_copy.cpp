// A byte copy into a fresh file (or a second name of the source), synced or only sent on its way
// to the disk.

#include "core/mods/install/file_copy.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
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

std::error_code read_and_write(int from, int to) {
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

// The kernel's own copy, as cp makes it: a clone of the blocks where the file system shares them
// (nothing is written), else copy_file_range (no trip through this process). Falls back to
// reading and writing where neither applies (another file system on an older kernel, a file
// system without them); an error of either that reading could not avoid is the result.
std::error_code copy_contents(int from, int to) {
    if (::ioctl(to, FICLONE, from) == 0) return {};
    struct stat status {};
    if (::fstat(from, &status) != 0) return last_os_error();
    const auto size = static_cast<std::uint64_t>(status.st_size);
    std::uint64_t copied = 0;
    while (copied < size) {
        const ssize_t done = ::copy_file_range(from, nullptr, to, nullptr, size - copied, 0);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0 && copied == 0 &&
            (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
             errno == EBADF || errno == EPERM))
            return read_and_write(from, to);
        if (done < 0) return last_os_error();
        // A file system that reports nothing to copy at the start leaves it to the reading.
        if (done == 0 && copied == 0) return read_and_write(from, to);
        if (done == 0) break;
        copied += static_cast<std::uint64_t>(done);
    }
    // Whatever grew beyond the size seen first.
    return read_and_write(from, to);
}

std::error_code flush(int fd, CopyFlush how) {
    if (how == CopyFlush::Sync) return ::fsync(fd) == 0 ? std::error_code{} : last_os_error();
    // Only a hint: a file system that cannot start the writeback early still writes on the
    // batch's fsync.
    (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    return {};
}

// Copies, flushes as asked and closes both descriptors; the first error.
std::error_code fill_and_close(int from, int to, CopyFlush how) {
    std::error_code error = copy_contents(from, to);
    if (!error) error = flush(to, how);
    if (::close(to) != 0 && !error) error = last_os_error();
    ::close(from);
    return error;
}

// Gives the source's file the name `copy` when it is a regular file and the two lie on one file
// system; false when that cannot be done (the byte copy then makes `copy`). The link does not
// follow a symbolic link at either end, and fails when anything is at `copy`.
bool link_copy(const std::filesystem::path& source, const std::filesystem::path& copy,
               CopyFlush how) {
    struct stat status {};
    if (::lstat(source.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    if (::link(source.c_str(), copy.c_str()) != 0) return false;
    if (how == CopyFlush::StartWriteback) return true;
    // The source may be a download whose bytes are not all on the disk yet.
    const int fd = open_retrying(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!synced) ::unlink(copy.c_str());
    return synced;
}

}  // namespace

std::error_code copy_into_new_file(const std::filesystem::path& source,
                                   const std::filesystem::path& copy, CopyFlush how,
                                   CopyKind kind) {
    if (kind == CopyKind::SpentSourceLink) {
        if (::unlink(copy.c_str()) != 0 && errno != ENOENT) return last_os_error();
        if (link_copy(source, copy, how)) return {};
    }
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
    return fill_and_close(from, to, how);
}

std::error_code make_copy_file(const std::filesystem::path& source,
                               const std::filesystem::path& copy) {
    const int from = open_retrying(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return last_os_error();
    ::close(from);
    if (::unlink(copy.c_str()) != 0 && errno != ENOENT) return last_os_error();
    const int to =
        open_retrying(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (to < 0) return last_os_error();
    if (::close(to) != 0) return last_os_error();
    return {};
}

std::error_code fill_copy_file(const std::filesystem::path& source,
                               const std::filesystem::path& copy, CopyFlush how) {
    const int from = open_retrying(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return last_os_error();
    const int to = open_retrying(copy.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (to < 0) {
        const auto error = last_os_error();
        ::close(from);
        return error;
    }
    return fill_and_close(from, to, how);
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
