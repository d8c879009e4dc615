// Removal of a file, a link or a folder tree. Folders are opened relative to their parent's open
// descriptor with O_NOFOLLOW, so a folder swapped for a link while the removal runs is unlinked
// as a link instead of being entered: nothing outside the tree is ever touched.

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/fsutil.h"

namespace tovrin {

namespace fs = std::filesystem;

namespace {

std::error_code os_error(int value) { return std::error_code(value, std::generic_category()); }

Status remove_folder_contents(int folder_fd, const fs::path& folder_path);

// Removes `name` inside the open folder `parent_fd`; `path` is its full path for errors.
Status remove_entry_at(int parent_fd, const std::string& name, const fs::path& path) {
    const int fd =
        ::openat(parent_fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Not a folder (ENOTDIR), a link (ELOOP) or gone: unlink whatever is there.
        if (errno == ENOENT) return ok_status;
        if (errno != ENOTDIR && errno != ELOOP) return Err{path_io_error(path, os_error(errno))};
        if (::unlinkat(parent_fd, name.c_str(), 0) != 0 && errno != ENOENT)
            return Err{path_io_error(path, os_error(errno))};
        return ok_status;
    }
    auto emptied = remove_folder_contents(fd, path);
    ::close(fd);
    if (!emptied) return emptied;
    if (::unlinkat(parent_fd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        return Err{path_io_error(path, os_error(errno))};
    return ok_status;
}

// The names in an open folder, read completely before anything is removed.
Result<std::vector<std::string>> folder_names(int folder_fd, const fs::path& folder_path) {
    const int listing_fd = ::dup(folder_fd);
    if (listing_fd < 0) return Err{path_io_error(folder_path, os_error(errno))};
    DIR* folder = ::fdopendir(listing_fd);
    if (folder == nullptr) {
        const int saved = errno;
        ::close(listing_fd);
        return Err{path_io_error(folder_path, os_error(saved))};
    }
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr) break;
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.emplace_back(entry->d_name);
    }
    const int read_error = errno;
    ::closedir(folder);
    if (read_error != 0) return Err{path_io_error(folder_path, os_error(read_error))};
    return names;
}

Status remove_folder_contents(int folder_fd, const fs::path& folder_path) {
    auto names = folder_names(folder_fd, folder_path);
    if (!names) return Err{std::move(names).error()};
    for (const std::string& name : *names) {
        auto removed = remove_entry_at(folder_fd, name, folder_path / name);
        if (!removed) return removed;
    }
    return ok_status;
}

}  // namespace

Status remove_path(const fs::path& given) {
    // "folder/" names the folder itself.
    const fs::path path =
        given.filename().empty() && given.has_parent_path() ? given.parent_path() : given;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return ok_status;
        return Err{path_io_error(path, os_error(errno))};
    }
    if (!S_ISDIR(status.st_mode)) {
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            return Err{path_io_error(path, os_error(errno))};
        return ok_status;
    }
    // The top folder is reached through its parent, like every folder below it.
    const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const int parent_fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent_fd < 0) return Err{path_io_error(path, os_error(errno))};
    auto removed = remove_entry_at(parent_fd, path.filename().native(), path);
    ::close(parent_fd);
    return removed;
}

}  // namespace tovrin
