/*
 * Runs a check in a forked child that has given up root, and carries its text answer back through
 * a pipe. The parent reads to the end of the pipe, then reaps the child and looks at how it ended.
 * Without root to begin with, the check is a plain call.
 */
#include "support/unprivileged.h"

#include <cerrno>
#include <cstring>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tovrin::testing {

namespace {

std::string system_error(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// One write may take just part of the text, so this loops; any error but EINTR ends the report
// early.
void write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return;
        done += static_cast<std::size_t>(wrote);
    }
}

// In the child: gives up root for good, runs the check, reports through `fd`, never returns.
[[noreturn]] void run_in_child(int fd, const std::function<std::string()>& check) {
    // The order matters: once setuid has dropped root, the process may no longer change its
    // groups. The first step that fails becomes the report, and the check is not run.
    std::string result;
    if (::setgroups(0, nullptr) != 0)
        result = system_error("setgroups");
    else if (::setgid(unprivileged_gid) != 0)
        result = system_error("setgid");
    else if (::setuid(unprivileged_uid) != 0)
        result = system_error("setuid");
    else if (::geteuid() == 0)
        result = "still root after setuid";
    else
        result = check();
    write_all(fd, result);
    ::close(fd);
    ::_exit(0);
}

}  // namespace

bool running_as_root() { return ::geteuid() == 0; }

void hand_tree_to_unprivileged_user(const std::filesystem::path& root) {
    if (!running_as_root()) return;
    (void)::lchown(root.c_str(), unprivileged_uid, unprivileged_gid);
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        (void)::lchown(it->path().c_str(), unprivileged_uid, unprivileged_gid);
    }
}

std::string run_unprivileged(const std::function<std::string()>& check) {
    if (!running_as_root()) return check();
    int fds[2];
    if (::pipe(fds) != 0) return system_error("pipe");
    const pid_t child = ::fork();
    if (child < 0) return system_error("fork");
    if (child == 0) {
        ::close(fds[0]);
        // Does not return, so the child never reaches the parent's code below.
        run_in_child(fds[1], check);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[4096];
    // Reading comes before waitpid: a child with more to report than the pipe holds would
    // otherwise block for ever. The end is seen because the parent closed its own write end.
    for (;;) {
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        result.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Tested before `result` is used, since a child that died early leaves an empty text, which
    // would read as success.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the unprivileged check did not finish (status " + std::to_string(status) + ")";
    return result;
}

}  // namespace tovrin::testing
