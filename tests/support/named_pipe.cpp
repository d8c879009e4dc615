/*
 * Creates a FIFO, with its parent folders, for the lifetime of an object.
 */
#include "support/named_pipe.h"

#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tovrin::testing {

NamedPipe::NamedPipe(std::filesystem::path path) : path_(std::move(path)) {
    std::filesystem::create_directories(path_.parent_path());
    if (::mkfifo(path_.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
}

NamedPipe::~NamedPipe() {
    // Briefly opening the write end releases a reader still blocked in open. Without O_NONBLOCK
    // this would itself wait when nobody reads.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

}  // namespace tovrin::testing
