/*
 * Opens the lock file and holds an exclusive flock on its descriptor for the object's life; while
 * the descriptor is -1 the object holds nothing and its destructor does nothing.
 */
#include "core/cloud/publish/publishing_lock.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tovrin::cloud {

PublishingLock::PublishingLock(const std::filesystem::path& manager_folder) {
    std::error_code ignored;
    std::filesystem::create_directories(manager_folder, ignored);
    const auto path = manager_folder / "tovrin3-cloud-slots.lock";
    do {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0) return;
    // A signal can interrupt the wait, so EINTR tries again; any other error gives up the lock.
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        ::close(fd_);
        fd_ = -1;
        return;
    }
}

PublishingLock::~PublishingLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace tovrin::cloud
