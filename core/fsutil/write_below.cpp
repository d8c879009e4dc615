// The atomic update below a folder that never follows a link: every step after the root works on
// an open folder descriptor (openat, fstatat, renameat), so no name on the way is looked up again
// after it was checked.

#include "core/fsutil/write_below.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/fsutil.h"
#include "core/fsutil/owned_fd.h"
#include "core/fsutil/rename_retry.h"
#include "core/fsutil/synced_output.h"

namespace tovrin {

namespace {

namespace fs = std::filesystem;

constexpr mode_t kNewFileMode = 0644;

std::error_code last_os_error() { return std::error_code(errno, std::generic_category()); }

CoreError link_refused(const fs::path& path) {
    return io_error_at(path, std::string(kLinkNotWrittenThrough), IoKind::InvalidInput);
}

OwnedFd open_folder_at(int folder, const char* name, int flags) {
    int fd;
    do {
        fd = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | flags);
    } while (fd < 0 && errno == EINTR);
    return OwnedFd(fd);
}

bool is_link_at(int folder, const char* name) {
    struct stat status {};
    return ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

// Names only: no root, no ".." or "." that would let a walk of openat calls leave `root`.
bool is_plain_relative(const fs::path& relative) {
    if (relative.empty() || relative.has_root_path()) return false;
    for (const fs::path& part : relative) {
        if (part.empty() || part == "." || part == "..") return false;
    }
    return true;
}

// The folder `relative` names below `root`, opened; missing folders are made. `path` follows
// the walk, so that a failure names the place where it happened.
Result<OwnedFd> open_folders_below(const fs::path& root, const fs::path& relative, fs::path& path) {
    std::error_code error;
    fs::create_directories(root, error);
    if (error) return Err{path_io_error(root, error)};
    OwnedFd folder = open_folder_at(AT_FDCWD, root.c_str(), 0);
    if (!folder) return Err{path_io_error(root, last_os_error())};
    path = root;
    for (const fs::path& part : relative) {
        path /= part;
        if (::mkdirat(folder.get(), part.c_str(), 0777) != 0 && errno != EEXIST)
            return Err{path_io_error(path, last_os_error())};
        OwnedFd next = open_folder_at(folder.get(), part.c_str(), O_NOFOLLOW);
        if (!next) {
            if (is_link_at(folder.get(), part.c_str())) return Err{link_refused(path)};
            return Err{path_io_error(path, last_os_error())};
        }
        folder = std::move(next);
    }
    return folder;
}

// Creates a temporary file of the atomic_write name form in `folder`, never through a link.
Result<std::string> create_temporary_in(int folder, const fs::path& target, int& fd) {
    for (;;) {
        std::string name = unique_temporary_path(target).filename().native();
        fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
        if (fd >= 0) return name;
        if (errno == EINTR || errno == EEXIST) continue;
        return Err{path_io_error(target, last_os_error())};
    }
}

}  // namespace

Status write_file_below(const fs::path& root, const fs::path& relative, std::string_view bytes) {
    const fs::path target = root / relative;
    if (!is_plain_relative(relative))
        return Err{io_error_at(target, "not a plain relative path", IoKind::InvalidInput)};
    fs::path reached;
    auto folder = open_folders_below(root, relative.parent_path(), reached);
    if (!folder) return Err{std::move(folder).error()};
    const fs::path name = relative.filename();

    mode_t mode = kNewFileMode;
    struct stat old_file {};
    if (::fstatat(folder->get(), name.c_str(), &old_file, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(old_file.st_mode)) return Err{link_refused(target)};
        mode = old_file.st_mode & 0777;
    } else if (errno != ENOENT) {
        return Err{path_io_error(target, last_os_error())};
    }

    int fd = -1;
    auto temporary = create_temporary_in(folder->get(), target, fd);
    if (!temporary) return Err{std::move(temporary).error()};
    const int folder_fd = folder->get();
    if (auto error = fsutil_detail::finish_file(fd, bytes, mode)) {
        ::unlinkat(folder_fd, temporary->c_str(), 0);
        return Err{path_io_error(target, error)};
    }
    // rename_with_retry's schedule over the open folder: renameat replaces whatever has the
    // name by then, a link too, and never follows one.
    RenameRetryEffects effects = system_rename_effects();
    effects.rename = [&](const fs::path&, const fs::path&) {
        return ::renameat(folder_fd, temporary->c_str(), folder_fd, name.c_str()) == 0
                   ? std::error_code{}
                   : last_os_error();
    };
    effects.sync_folder = [&](const fs::path&) {
        return ::fsync(folder_fd) == 0 || errno == EINVAL ? std::error_code{} : last_os_error();
    };
    auto renamed = rename_with_retry(fs::path(*temporary), target, effects);
    if (!renamed) ::unlinkat(folder_fd, temporary->c_str(), 0);
    return renamed;
}

std::optional<fs::path> link_below(const fs::path& root, const fs::path& relative) {
    fs::path path = root;
    for (const fs::path& part : relative) {
        path /= part;
        std::error_code error;
        const auto status = fs::symlink_status(path, error);
        if (error || !fs::exists(status)) return std::nullopt;
        if (fs::is_symlink(status)) return path;
    }
    return std::nullopt;
}

}  // namespace tovrin
