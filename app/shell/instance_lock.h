// InstanceLock: one running manager per user when there is no session bus (without one, the
// desktop's own single-instance mechanism silently lets every start run as the first).
//
// The first start takes an exclusive lock on "<id>.lock" in the given folder (the user's runtime
// folder) and listens on the Unix socket "<id>.sock" beside it. A later start finds the lock
// taken, connects to the socket, says so and ends; the first start's callback then runs on its
// main loop. Only connections from the same user are heeded. The lock is released when the
// process ends or execs (every descriptor is close-on-exec), so a restarted manager takes it again.
// Main thread; the callback runs on the default main context.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/result.h"

namespace tovrin::shell {

class InstanceLock {
public:
    enum class Role { Primary, Secondary };

    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Primary: the lock, held until destroyed. Secondary: the running manager has been told.
    // Fails with a reason when the folder cannot hold the lock file.
    static Result<std::unique_ptr<InstanceLock>, std::string> acquire(
        const std::filesystem::path& folder, std::string_view id);

    Role role() const { return role_; }

    // Primary only: runs `on_second_start` on the main loop for each later start.
    void listen(std::function<void()> on_second_start);

private:
    InstanceLock() = default;
    static int on_connection(int fd, unsigned condition, void* self);

    Role role_ = Role::Primary;
    int lock_fd_ = -1;
    int socket_fd_ = -1;
    unsigned watch_ = 0;
    std::filesystem::path socket_path_;
    std::function<void()> on_second_start_;
};

// Whether a session bus answers.
bool session_bus_available();

// Whether a process owns `name` on the session bus (one round trip; false when the bus does not
// answer). A hint only: the application's registration on the bus is what decides.
bool session_bus_name_owned(const std::string& name);

}  // namespace tovrin::shell
