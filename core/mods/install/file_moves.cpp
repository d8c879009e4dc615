// Copies through a temporary file, moves with a copy fallback, and renames that never replace.

#include "core/mods/install/file_moves.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/core_error.h"
#include "core/fsutil.h"

namespace tovrin::mods {

namespace fs = std::filesystem;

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

// Copies `source` into a fresh file at `copy` and syncs it to the disk.
std::error_code copy_synced(const fs::path& source, const fs::path& copy) {
    const int from = open_retrying(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return last_os_error();
    // A link left at the temporary name is removed, so the copy can never land at its target.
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
    if (!error && ::fsync(to) != 0) error = last_os_error();
    if (::close(to) != 0 && !error) error = last_os_error();
    ::close(from);
    return error;
}

Status create_parent_of(const fs::path& target) {
    const fs::path parent = target.parent_path();
    if (parent.empty()) return ok_status;
    std::error_code error;
    fs::create_directories(parent, error);
    if (error) return Err{path_io_error(parent, error)};
    return ok_status;
}

}  // namespace

Status move_file(const fs::path& source, const fs::path& target) {
    if (auto created = create_parent_of(target); !created) return created;
    fs::path temporary = target;
    temporary += ".tmp";
    if (auto error = copy_synced(source, temporary)) return Err{path_io_error(temporary, error)};
    auto renamed = rename_with_retry(temporary, target);
    if (!renamed) ::unlink(temporary.c_str());
    return renamed;
}

Status move_into_library(const fs::path& source, const fs::path& target) {
    if (auto created = create_parent_of(target); !created) return created;
    if (::rename(source.c_str(), target.c_str()) == 0) return ok_status;
    if (auto copied = move_file(source, target); !copied) return copied;
    if (::unlink(source.c_str()) != 0) return Err{path_io_error(source, last_os_error())};
    return ok_status;
}

}  // namespace tovrin::mods
