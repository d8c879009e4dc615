/*
 * Wraps the POSIX calls for entry metadata and size-limited reads. The capped read opens the file,
 * checks kind and size on the open descriptor, then counts bytes while reading in chunks. System
 * errors become text, while exceeding the cap sets `too_large` with empty text.
 */
#include "core/mods/entry_metadata.h"

#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/core_error.h"

namespace tovrin::mods {

namespace {

ReadFailure os_failure(int errno_value) { return ReadFailure{os_io_source(errno_value).text}; }

// Closes the descriptor on every return path. Copying is deleted because two owners would close
// the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

std::optional<EntryMetadata> read_entry_metadata(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    EntryMetadata metadata;
    metadata.is_directory = S_ISDIR(info.st_mode);
    metadata.is_regular_file = S_ISREG(info.st_mode);
    metadata.size = static_cast<std::uint64_t>(info.st_size);
    metadata.modified = FileTime{info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    return metadata;
}

std::optional<double> modified_ms(const FileTime& time) {
    if (time.seconds < 0) return std::nullopt;
    // Below this limit, seconds * 1000 plus at most 999 fits in 64 bits; above it the product is
    // taken in floating point and the nanoseconds are ignored. For example, 5 s and 1,999,999 ns
    // give 5001.
    constexpr std::int64_t kLargestExact = std::numeric_limits<std::int64_t>::max() / 1000 - 1;
    if (time.seconds > kLargestExact) return static_cast<double>(time.seconds) * 1000.0;
    return static_cast<double>(time.seconds * 1000 + time.nanoseconds / 1'000'000);
}

Result<std::string, ReadFailure> read_file_capped(const std::filesystem::path& path,
                                                  std::uint64_t cap) {
    // Non-blocking, so that opening a named pipe returns at once; the kind is checked next.
    int raw;
    do {
        raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (raw < 0 && errno == EINTR);
    if (raw < 0) return Err{os_failure(errno)};
    const FileDescriptor fd(raw);

    struct stat info {};
    // Asks the descriptor rather than the path, so the checks apply to the very file being read
    // even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &info) != 0) return Err{os_failure(errno)};
    if (!S_ISREG(info.st_mode)) return Err{os_failure(EINVAL)};
    if (static_cast<std::uint64_t>(info.st_size) > cap) return Err{ReadFailure{"", true}};

    std::string bytes;
    // The size is only a reservation, already bounded by the cap; the loop reads until end of
    // file.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            // An interrupted read delivered nothing, so repeating it loses no bytes.
            if (errno == EINTR) continue;
            return Err{os_failure(errno)};
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
        // The file may grow while it is read; the cap holds all the same.
        if (bytes.size() > cap) return Err{ReadFailure{"", true}};
    }
    return bytes;
}

}  // namespace tovrin::mods
