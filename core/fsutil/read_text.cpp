// Whole-file reading: the bytes as they are, or checked as UTF-8 text.

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "core/fsutil.h"
#include "core/text/utf8.h"

namespace tovrin {

Result<std::string> read_file_bytes(const std::filesystem::path& path) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Err{path_io_error(path, os_io_source(errno))};

    std::string bytes;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            const int saved = errno;
            ::close(fd);
            return Err{path_io_error(path, os_io_source(saved))};
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

Result<std::string> read_text_file(const std::filesystem::path& path) {
    auto text = read_file_bytes(path);
    if (!text) return text;
    if (!is_valid_utf8(*text))
        return Err{io_error_at(path, "the file is not valid UTF-8 text", IoKind::InvalidData)};
    return text;
}

}  // namespace tovrin
