// Copying a world save into its folder under "World Backups" before a launch.

#include "core/worlds/world_copy.h"

#include <ctime>
#include <memory>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/core_error.h"
#include "core/fsutil.h"
#include "core/log/core_log.h"
#include "core/worlds/world_records.h"
#include "core/worlds/world_saves.h"

namespace tovrin::worlds {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLogTarget = "tovrin_core::worlds";

// Owns one descriptor and closes it on every way out of a scope. Copying is barred because two
// owners would close the same number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Forgets the number after closing, so the destructor does not close it again, when another
    // thread may already have been given the same number. The result is passed on because a
    // delayed write error can surface at close.
    int close() {
        int result = 0;
        if (fd_ >= 0) result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

std::string local_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return fmt::format("{:04}-{:02}-{:02} {:02}.{:02}.{:02}", local.tm_year + 1900,
                       local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

// Looks at the entry itself, so a symbolic link is not accepted as a copy; a missing or unreadable
// path gives false.
bool is_existing_regular_file(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

// Decides whether the newest recorded copy still stands for the save. Size and modification time
// must both equal the recorded ones, and a time unknown on either side means a new copy. The
// recorded name is checked before it is joined to the folder, and the file must still be there.
bool can_reuse(const WorldRecord& record, const fs::path& folder, std::uint64_t size,
               std::optional<double> modified) {
    if (record.backups.empty()) return false;
    const WorldBackup& newest = record.backups.front();
    return is_plain_copy_name(newest.file) && newest.size_bytes == static_cast<double>(size) &&
           newest.source_modified_ms && modified && *newest.source_modified_ms == *modified &&
           is_existing_regular_file(folder / newest.file);
}

// write may take fewer bytes than asked: if 1 MiB of 4 is taken, the loop goes on with the
// remaining 3.
Status write_all(int fd, const char* data, std::size_t size, const fs::path& path) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // tried again.
            if (errno == EINTR) continue;
            return Err{path_io_error(path, os_io_source(errno))};
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return ok_status;
}

// Streams `save` into `temporary` in 4 MiB reads with progress and cancel.
Status copy_save(const fs::path& save, const fs::path& temporary, std::uint64_t size,
                 const std::atomic<bool>* cancel, const CopyProgress& progress) {
    Fd source(::open(save.c_str(), O_RDONLY | O_CLOEXEC));
    if (source.get() < 0) return Err{path_io_error(save, os_io_source(errno))};
    // O_TRUNC empties a partial file left under this name, so no old bytes can follow the new
    // ones.
    Fd target(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (target.get() < 0) return Err{path_io_error(temporary, os_io_source(errno))};

    const auto buffer = std::make_unique<char[]>(kWorldCopyBuffer);
    std::uint64_t copied = 0;
    if (progress) progress(0, size);
    for (;;) {
        // Checked once per read, so a cancel takes effect after at most one more buffer has been
        // copied.
        if (cancel && cancel->load()) return Err{io_error_at(temporary, "Cancelled.")};
        const ssize_t got = ::read(source.get(), buffer.get(), kWorldCopyBuffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return Err{path_io_error(save, os_io_source(errno))};
        }
        if (got == 0) break;
        if (auto put = write_all(target.get(), buffer.get(), static_cast<std::size_t>(got),
                                 temporary);
            !put)
            return put;
        copied += static_cast<std::uint64_t>(got);
        // A save that grows while it is read would push `copied` past `size`; raising the total
        // keeps progress at or below 100 percent.
        if (progress) progress(copied, std::max(size, copied));
    }
    // The data is flushed before the caller renames the file, so the final name is not given to
    // contents still waiting to be written.
    if (::fsync(target.get()) != 0) return Err{path_io_error(temporary, os_io_source(errno))};
    std::error_code error;
    // Set after the last write, which would otherwise put the current time back. Failing to carry
    // the time over does not fail the copy.
    const auto time = fs::last_write_time(save, error);
    if (!error) fs::last_write_time(temporary, time, error);
    // Closed by hand because the destructor would discard the error.
    if (target.close() != 0) return Err{path_io_error(temporary, os_io_source(errno))};
    return ok_status;
}

}  // namespace

std::string free_copy_name(const fs::path& folder, std::string_view stamp) {
    std::string name = fmt::format("{}.vcdbs", stamp);
    std::error_code error;
    // Checks the entry itself, so even a dangling link occupies its name. If the plain name and "
    // (2)" are taken, the result ends in " (3)".
    for (int n = 2; fs::exists(fs::symlink_status(folder / name, error)); ++n)
        name = fmt::format("{} ({}).vcdbs", stamp, n);
    return name;
}

Result<WorldBackup> back_up_world(const fs::path& manager_dir, const fs::path& save,
                                  const std::atomic<bool>* cancel, const CopyProgress& progress) {
    const fs::path records = world_backups_folder(manager_dir);
    std::error_code error;
    const std::uint64_t size = fs::file_size(save, error);
    if (error) return Err{path_io_error(save, error)};
    // Size and time are taken before copying. If the save is written to meanwhile, its time no
    // longer equals the recorded one and the next call makes a new copy.
    const std::optional<double> modified = file_modified_ms(save);

    const fs::path folder = world_folder(records, save);
    const WorldRecord record = read_world_record(records, save);
    // Returns before any folder is created or any progress is reported.
    if (can_reuse(record, folder, size, modified)) return record.backups.front();

    fs::create_directories(folder, error);
    if (error) return Err{path_io_error(folder, error)};
    const std::string name = free_copy_name(folder, local_stamp());
    // Lies in the target folder, so the rename below stays within one directory and the final name
    // appears only for a completed copy.
    const fs::path temporary = folder / (name + ".partial");
    if (auto copied = copy_save(save, temporary, size, cancel, progress); !copied) {
        fs::remove(temporary, error);
        return Err{std::move(copied).error()};
    }
    if (auto renamed = rename_with_retry(temporary, folder / name); !renamed)
        return Err{std::move(renamed).error()};

    const WorldBackup copy{name, now_unix_ms(), static_cast<double>(size), modified};
    // The new copy is recorded before any old one is deleted, so a failed write never leaves the
    // record naming copies that are gone while the new one is unrecorded.
    std::vector<WorldBackup> dropped;
    // Works on the record handed in, not on the one read for the reuse test. With five copies
    // recorded the new one makes six, and the oldest goes to `dropped`.
    auto written = change_world_record(records, save, [&](WorldRecord& current) {
        current.backups.insert(current.backups.begin(), copy);
        if (current.backups.size() > kKeptCopies) {
            // The surplus entries must be taken out before resize destroys them.
            dropped.assign(current.backups.begin() + kKeptCopies, current.backups.end());
            current.backups.resize(kKeptCopies);
        }
        return true;
    });
    if (!written) return Err{std::move(written).error()};
    for (const WorldBackup& old : dropped) {
        // An old entry can bear the new copy's name if its file was gone and the name therefore
        // free; deleting it would delete the copy just made.
        if (!is_plain_copy_name(old.file) || old.file == name) continue;
        const fs::path old_path = folder / old.file;
        fs::remove(old_path, error);
        // The new copy is already in place and recorded, so an old file that cannot be deleted is
        // logged and the call still succeeds.
        if (error && error != std::errc::no_such_file_or_directory) {
            core_log::line(core_log::Level::Warn, kLogTarget,
                           "Could not delete the old world copy {}: {}", path_text(old_path),
                           os_io_source(error).text);
        }
    }
    return copy;
}

}  // namespace tovrin::worlds
