/*
 * Swaps the program's file for a new build in two steps that the caller runs in order: write the
 * bytes to a staged file, then rename that file over the executable. The staged path returned by
 * the first step is the input of the second. Data is synced before the rename and the folder after
 * it, so the order on disk follows the order of the calls.
 */
#include "core/updater/executable_replace.h"

#include <cerrno>
#include <cstdint>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/core_error.h"

namespace tovrin::updater {

namespace {

std::string system_error_text(int error_number) { return os_io_source(error_number).text; }

// A bare name such as "tovrin" has an empty parent, which open and access would refuse; "." means
// the same folder.
std::filesystem::path folder_of(const std::filesystem::path& file) {
    const auto parent = file.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

std::string unique_token() {
    std::uint32_t value = 0;
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure. The token is then "00000000", and exclusive creation still guards against a clash.
    if (sodium_init() >= 0) randombytes_buf(&value, sizeof value);
    return fmt::format("{:08x}", value);
}

// Writes all of `bytes` to `fd` and syncs it; 0 or the errno of the failing step.
int write_all_synced(int fd, std::string_view bytes) {
    // write may take fewer bytes than asked, so the view shrinks by what was taken; an interrupted
    // call is simply repeated.
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Makes the rename itself durable. Errors are dropped because the new file is already in place by
// then.
void sync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Result<std::filesystem::path, std::string> running_executable_path() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return Err{os_io_source(error).text};
    return path;
}

std::filesystem::path staged_update_path(const std::filesystem::path& executable,
                                         std::string_view unique, Os os) {
    auto staged = executable;
    // replace_extension puts the dot in. Staying in the executable's folder keeps both names on
    // one file system, as rename requires.
    staged.replace_extension(fmt::format("update-{}{}", unique, os == Os::Windows ? ".exe" : ""));
    return staged;
}

bool can_replace_in_place(const std::filesystem::path& executable) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(executable, error)) return false;
    // The rename changes entries of the folder, so write and search permission are needed there
    // too.
    return ::access(executable.c_str(), W_OK) == 0 &&
           ::access(folder_of(executable).c_str(), W_OK | X_OK) == 0;
}

StagedWrite write_staged_update(const std::filesystem::path& executable, std::string_view bytes) {
    // A name that exists already (a leftover, or somebody else's file) is never opened: O_EXCL.
    constexpr int attempts = 8;
    std::filesystem::path staged;
    int fd = -1;
    for (int i = 0; i < attempts && fd < 0; ++i) {
        staged = staged_update_path(executable, unique_token());
        fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // Only a taken name is worth another token; other errors would come back. errno still
        // holds the last open's error after the loop.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return {staged, system_error_text(errno)};
    int failure = write_all_synced(fd, bytes);
    // close can report a late write error, but an earlier failure takes precedence. The number is
    // kept in a variable, so unlink cannot overwrite it.
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        ::unlink(staged.c_str());
        return {staged, system_error_text(failure)};
    }
    return {staged, {}};
}

Result<Ok, std::string> replace_executable(const std::filesystem::path& staged,
                                           const std::filesystem::path& executable) {
    struct stat old_file {};
    if (::stat(executable.c_str(), &old_file) != 0) return Err{system_error_text(errno)};
    // The bits are set before the rename, so the file is never found under the executable's name
    // with the staged 0600. The mask keeps the nine permission bits: 0100755 becomes 0755.
    if (::chmod(staged.c_str(), old_file.st_mode & 0777) != 0) return Err{system_error_text(errno)};
    if (::rename(staged.c_str(), executable.c_str()) != 0) return Err{system_error_text(errno)};
    sync_folder(folder_of(executable));
    return ok_status;
}

}  // namespace tovrin::updater
