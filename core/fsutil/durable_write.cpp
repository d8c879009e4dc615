// The durable write, the replacing rename with retries and the atomic update made of the two.

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <thread>

#include <fcntl.h>
#include <stdio.h>
#include <fmt/format.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/fsutil.h"
#include "core/fsutil/rename_retry.h"
#include "core/fsutil/synced_output.h"
#include "core/fsutil/temporary_name.h"

namespace tovrin {

using fsutil_detail::finish_file;

namespace {

// Puts file contents in place by writing them under a temporary name and then moving that file
// onto the wanted one. atomic_write resolves links with write_target_of, and replace_file then
// chooses the mode, creates the temporary file, has finish_file fill it and ends with
// rename_with_retry. atomic_create takes the same route but ends with rename_no_replace and its
// own folder sync. The order carries the guarantee: the data is synced before the rename, the
// folder after it. finish_file closes the descriptor it is handed, and the one state shared
// between threads is the counter in unique_temporary_path.
constexpr int kRenameAttempts = 5;
constexpr std::chrono::milliseconds kPauseStep{50};
constexpr mode_t kNewFileMode = 0644;
constexpr int kMaxLinks = 40;

// Must run directly after the failed call, because a later system call may overwrite errno.
std::error_code last_os_error() { return std::error_code(errno, std::generic_category()); }

// Writes every byte to `fd`, resuming after short writes and interrupted calls.
std::error_code write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return last_os_error();
        }
        // A short write only advances the view: if 4096 of 10000 bytes were taken, the next round
        // offers the remaining 5904.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// The permission bits the new file of an atomic update gets.
Result<mode_t> mode_for_update(const std::filesystem::path& target,
                               std::optional<std::filesystem::perms> requested) {
    struct stat old_file {};
    // An existing file's bits win over the requested ones. The mask keeps read, write and execute
    // only, so 0100755 gives 0755 and set-id or sticky bits are dropped.
    if (::stat(target.c_str(), &old_file) == 0) return static_cast<mode_t>(old_file.st_mode & 0777);
    // ENOENT alone means a new file; after another error the old bits are unknown, so the update
    // stops before anything is created.
    if (errno != ENOENT) return Err{path_io_error(target, last_os_error())};
    if (requested) return static_cast<mode_t>(*requested & std::filesystem::perms::mask);
    return kNewFileMode;
}

// The folder that holds `path`; "." for a bare name.
std::filesystem::path folder_of(const std::filesystem::path& path) {
    const std::filesystem::path parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

struct TemporaryFile {
    int fd;
    std::filesystem::path path;
};

// The file lies in the target's own folder because rename cannot move a file between file systems.
// The caller takes over both the open descriptor and the duty to unlink the path on failure.
Result<TemporaryFile> create_temporary_beside(const std::filesystem::path& target) {
    for (;;) {
        auto path = unique_temporary_path(target);
        // Mode 0600 keeps other users out while the content is incomplete; finish_file sets the
        // final bits.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) return TemporaryFile{fd, std::move(path)};
        // A taken name is no failure: the next round draws a new counter value and so a different
        // name.
        if (errno == EINTR || errno == EEXIST) continue;
        return Err{path_io_error(target, last_os_error())};
    }
}

// The atomic update of `target`, which is no link; every failure is Io at `target`.
Status replace_file(const std::filesystem::path& target, std::string_view bytes,
                    std::optional<std::filesystem::perms> mode) {
    auto new_mode = mode_for_update(target, mode);
    if (!new_mode) return Err{std::move(new_mode).error()};
    auto temporary = create_temporary_beside(target);
    if (!temporary) return Err{std::move(temporary).error()};

    if (auto error = finish_file(temporary->fd, bytes, *new_mode)) {
        ::unlink(temporary->path.c_str());
        return Err{path_io_error(target, error)};
    }
    // If only the folder sync failed, the file already bears its final name and the unlink below
    // finds nothing under the temporary one.
    auto renamed = rename_with_retry(temporary->path, target);
    if (!renamed) ::unlink(temporary->path.c_str());
    return renamed;
}

}  // namespace

namespace fsutil_detail {

// Takes ownership of `fd` and closes it on every path. The first error is kept and stops the later
// steps except the close. Without `mode` the file keeps the bits it got when opened.
std::error_code finish_file(int fd, std::string_view bytes, std::optional<mode_t> mode) {
    std::error_code error = write_all(fd, bytes);
    // fchmod sets the bits exactly, whereas the mode given to open is reduced by the umask. It
    // comes before fsync so that the sync follows the last change to the file.
    if (!error && mode && ::fchmod(fd, *mode) != 0) error = last_os_error();
    if (!error && ::fsync(fd) != 0) error = last_os_error();
    // A close error counts only when nothing failed earlier, so it cannot hide the cause.
    if (::close(fd) != 0 && !error) error = last_os_error();
    return error;
}

}  // namespace fsutil_detail

// The process id keeps processes apart, the counter keeps threads apart, and random bits keep
// apart processes of other machines writing into a shared folder.
std::filesystem::path unique_temporary_path(const std::filesystem::path& target) {
    static std::atomic<std::uint64_t> counter{0};
    std::uint32_t random_bits = 0;
    // With GRND_NONBLOCK the call fails instead of waiting when the system's random source is not
    // ready; the low 32 bits of the clock then stand in.
    if (::getrandom(&random_bits, sizeof random_bits, GRND_NONBLOCK) != sizeof random_bits)
        random_bits =
            static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // A short prefix of the target's name tells a person whose leftover it is, while the whole
    // name stays well inside the system's limit for one component.
    return target.parent_path() / temporary_name(target.filename().native(), ::getpid(),
                                                 counter.fetch_add(1), random_bits);
}

std::filesystem::path process_temporary_path(const std::filesystem::path& target) {
    return target.parent_path() / temporary_name(target.filename().native(), ::getpid(), 0, 0);
}

std::error_code sync_folder_entries(const std::filesystem::path& folder) {
    int fd;
    do {
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return last_os_error();
    std::error_code error;
    // After EINVAL `error` stays empty, which is how a folder that cannot be synced is reported as
    // success.
    if (::fsync(fd) != 0 && errno != EINVAL) error = last_os_error();
    ::close(fd);
    return error;
}

Status write_file_synced(const std::filesystem::path& path, std::string_view bytes) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Err{path_io_error(path, last_os_error())};
    if (auto error = finish_file(fd, bytes, std::nullopt)) return Err{path_io_error(path, error)};
    return ok_status;
}

RenameRetryEffects system_rename_effects() {
    return RenameRetryEffects{
        [](const std::filesystem::path& from, const std::filesystem::path& to) {
            return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code{} : last_os_error();
        },
        [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); },
        [](const std::filesystem::path& folder) { return sync_folder_entries(folder); },
    };
}

Result<bool> create_new_file_synced(const std::filesystem::path& path, std::string_view bytes) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // O_EXCL makes the existence check and the creation one step, so of two callers racing for
        // a name just one gets true. A link at `path` counts as existing, even a dangling one.
        if (errno == EEXIST) return false;
        return Err{path_io_error(path, os_io_source(errno))};
    }
    const std::error_code error = finish_file(fd, bytes, std::nullopt);
    if (error) {
        ::unlink(path.c_str());
        return Err{path_io_error(path, error)};
    }
    return true;
}

// The loop and its sync reach the system only through `effects`; the overload without it passes
// system_rename_effects.
Status rename_with_retry(const std::filesystem::path& from, const std::filesystem::path& to,
                         const RenameRetryEffects& effects) {
    std::error_code last_error;
    for (int attempt = 1; attempt <= kRenameAttempts; ++attempt) {
        last_error = effects.rename(from, to);
        if (!last_error) break;
        // The pause grows with the attempt: 50, 100, 150, 200, then 250 ms.
        effects.pause(attempt * kPauseStep);
    }
    if (last_error) return Err{path_io_error(to, last_error)};
    // Reached only after a successful rename, and not retried.
    if (auto error = effects.sync_folder(folder_of(to))) return Err{path_io_error(to, error)};
    return ok_status;
}

Result<std::filesystem::path> write_target_of(const std::filesystem::path& path) {
    std::filesystem::path target = path;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(target.c_str(), &info) != 0) {
            // A missing name ends the chain successfully: it is either a file still to be created
            // or the absent end of a dangling link.
            if (errno == ENOENT) return target;
            return Err{path_io_error(path, last_os_error())};
        }
        if (!S_ISLNK(info.st_mode)) return target;
        // Tested only when the current name is again a link, so a chain of exactly 40 links still
        // resolves and the 41st gives ELOOP.
        if (links == kMaxLinks)
            return Err{path_io_error(path, std::error_code(ELOOP, std::generic_category()))};
        std::error_code error;
        const std::filesystem::path text = std::filesystem::read_symlink(target, error);
        if (error) return Err{path_io_error(path, error)};
        // A link /a/b/cur with the text ../x becomes /a/b/../x. The ".." is left for the system to
        // resolve, since b may itself be a link.
        target = text.is_absolute() ? text : folder_of(target) / text;
    }
}

Status rename_with_retry(const std::filesystem::path& from, const std::filesystem::path& to) {
    return rename_with_retry(from, to, system_rename_effects());
}

Status atomic_write(const std::filesystem::path& path, std::string_view bytes,
                    std::optional<std::filesystem::perms> mode) {
    auto target = write_target_of(path);
    if (!target) return Err{std::move(target).error()};
    auto replaced = replace_file(*target, bytes, mode);
    // Without a link in between, the error already names the caller's path. The std::get below
    // relies on replace_file failing with Io and nothing else; another error kind there would make
    // it throw.
    if (replaced || *target == path) return replaced;
    // A linked file's failure names the path the caller gave.
    auto& io = std::get<CoreError::Io>(replaced.error().detail);
    return Err{path_io_error(path, std::move(io.source))};
}

bool something_exists_at(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Does not sync the folder; atomic_create does that itself afterwards.
std::error_code rename_no_replace(const std::filesystem::path& from,
                                  const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    // EINVAL and ENOSYS lead to the fallback below. Other errors, EEXIST among them, are the final
    // answer.
    if (errno != EINVAL && errno != ENOSYS) return last_os_error();
    // The file system cannot rename without replacing: check first, then rename.
    if (something_exists_at(to)) return std::make_error_code(std::errc::file_exists);
    if (::rename(from.c_str(), to.c_str()) != 0) return last_os_error();
    return {};
}

std::error_code exchange_paths(const std::filesystem::path& a, const std::filesystem::path& b) {
    if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) != 0)
        return last_os_error();
    return {};
}

Status atomic_create(const std::filesystem::path& target, std::string_view bytes,
                     std::optional<std::filesystem::perms> mode) {
    // Spares writing a file that could not be placed; the deciding check is the one in
    // rename_no_replace. Links are not followed here, so a link at `target` counts as existing.
    if (something_exists_at(target))
        return Err{path_io_error(target, std::make_error_code(std::errc::file_exists))};
    const mode_t new_mode =
        mode ? static_cast<mode_t>(*mode & std::filesystem::perms::mask) : kNewFileMode;
    auto temporary = create_temporary_beside(target);
    if (!temporary) return Err{std::move(temporary).error()};
    if (auto error = finish_file(temporary->fd, bytes, new_mode)) {
        ::unlink(temporary->path.c_str());
        return Err{path_io_error(target, error)};
    }
    if (auto error = rename_no_replace(temporary->path, target)) {
        ::unlink(temporary->path.c_str());
        return Err{path_io_error(target, error)};
    }
    // As for atomic_write: the new name is durable only once its folder is.
    if (auto error = sync_folder_entries(folder_of(target)))
        return Err{path_io_error(target, error)};
    return ok_status;
}

}  // namespace tovrin
