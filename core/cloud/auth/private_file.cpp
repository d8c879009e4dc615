/*
 * Writes secrets to owner-only files and makes the folders for them, reporting failures as error
 * codes. One writer overwrites in place, so a failure midway can leave a cut file; the other goes
 * through atomic_create and leaves an existing file alone.
 */
#include "core/cloud/auth/private_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/fsutil.h"

namespace tovrin::cloud {

namespace {

std::error_code errno_code() { return {errno, std::generic_category()}; }

}  // namespace

std::error_code write_private_file(const std::filesystem::path& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno_code();
    std::error_code error;
    // The mode given to open counts only for a file it creates, so an existing one is narrowed
    // here, before the first byte goes in.
    if (::fchmod(fd, 0600) != 0) error = errno_code();
    std::size_t written = 0;
    // A write may take fewer bytes than asked: if 4 of 10 go out, the next round sends the 6 from
    // offset 4.
    while (!error && written < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno_code();
        } else {
            written += static_cast<std::size_t>(n);
        }
    }
    if (::close(fd) != 0 && !error) error = errno_code();
    return error;
}

std::error_code create_private_file(const std::filesystem::path& path, std::string_view bytes) {
    const auto status = atomic_create(path, bytes, std::filesystem::perms::owner_read |
                                                       std::filesystem::perms::owner_write);
    if (status) return {};
    if (status.error().io_kind() == IoKind::AlreadyExists)
        return std::make_error_code(std::errc::file_exists);
    const auto& detail = status.error().detail;
    if (const auto* io = std::get_if<CoreError::Io>(&detail); io && io->source.os_code != 0)
        return {io->source.os_code, std::generic_category()};
    return std::make_error_code(std::errc::io_error);
}

std::error_code create_private_folder(const std::filesystem::path& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return {};
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        if (auto e = create_private_folder(folder.parent_path())) return e;
    }
    // EEXIST counts as success because another process may make the folder after the test above.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errno_code();
    return {};
}

}  // namespace tovrin::cloud
