#include "app/logging/fd_output.h"

#include <cerrno>
#include <string>

#include <unistd.h>

namespace tovrin::log {

void write_fully(int fd, std::string_view bytes) noexcept {
    if (fd < 0) return;
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void write_notice(int fd, std::string_view text) noexcept {
    try {
        std::string line(text);
        line += '\n';
        write_fully(fd, line);
    } catch (...) {
        // Out of memory: the notice is lost, like any line that cannot be written.
    }
}

}  // namespace tovrin::log
