// Whole-file reading: the bytes as they are, or checked as UTF-8 text.
//
// Every read opens the path non-blocking and refuses what is not a regular file before reading,
// so that a named pipe, a device or a socket put in place of a file answers at once instead of
// blocking the caller for ever.

#include <cerrno>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/fsutil.h"
#include "core/text/utf8.h"

namespace tovrin {

namespace {

class OpenFile {
public:
    explicit OpenFile(int fd) : fd_(fd) {}
    ~OpenFile() { ::close(fd_); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

CoreError too_large(const std::filesystem::path& path, std::uint64_t max_bytes) {
    return io_error_at(path, fmt::format("the file is larger than {} bytes", max_bytes),
                       IoKind::InvalidData);
}

}  // namespace

Result<std::string> read_file_bytes(const std::filesystem::path& path, std::uint64_t max_bytes) {
    int raw;
    do {
        raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (raw < 0 && errno == EINTR);
    if (raw < 0) return Err{path_io_error(path, os_io_source(errno))};
    const OpenFile file(raw);

    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return Err{path_io_error(path, os_io_source(errno))};
    if (!S_ISREG(info.st_mode)) return Err{io_error_at(path, "not a regular file")};
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > max_bytes) return Err{too_large(path, max_bytes)};

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            return Err{path_io_error(path, os_io_source(errno))};
        }
        // The file may grow while it is read; the cap holds all the same.
        if (static_cast<std::uint64_t>(got) > max_bytes - bytes.size())
            return Err{too_large(path, max_bytes)};
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

Result<std::string> read_text_file(const std::filesystem::path& path, std::uint64_t max_bytes) {
    auto text = read_file_bytes(path, max_bytes);
    if (!text) return text;
    if (!is_valid_utf8(*text))
        return Err{io_error_at(path, "the file is not valid UTF-8 text", IoKind::InvalidData)};
    return text;
}

}  // namespace tovrin
