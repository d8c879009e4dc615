/*
 * Forks a child, runs the given work there and brings its text back through a pipe together with
 * the exit code or signal. The parent reads to the end before it waits, because a child with more
 * text than the pipe holds would otherwise block forever.
 */
#include "support/limited_child.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <fstream>
#include <sstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tovrin::testing {

namespace {

// The process's mapped address space in bytes (VmSize), 0 when it cannot be read.
std::uint64_t mapped_bytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The label is 7 characters long and the number after it is in KiB, hence the factor 1024.
        if (line.rfind("VmSize:", 0) == 0) {
            std::istringstream fields(line.substr(7));
            std::uint64_t kib = 0;
            fields >> kib;
            return kib * 1024;
        }
    }
    return 0;
}

void write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text, so the loop continues from what was accepted.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

[[noreturn]] void run_child(int out, const std::function<std::string()>& work) {
    std::string text;
    try {
        text = work();
    } catch (const std::exception& e) {
        text = std::string("(an exception escaped: ") + e.what() + ")";
    }
    write_all(out, text);
    ::_exit(0);
}

}  // namespace

bool limit_address_space_growth(std::uint64_t more_bytes) {
    const std::uint64_t mapped = mapped_bytes();
    // Soft and hard limit are equal, so an unprivileged process can't raise its limit again
    // afterwards.
    const rlimit limit{mapped + more_bytes, mapped + more_bytes};
    return mapped != 0 && ::setrlimit(RLIMIT_AS, &limit) == 0;
}

ChildRun run_in_child(const std::function<std::string()>& work) {
    ChildRun run;
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return run;
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipe_fds[0]);
        ::close(pipe_fds[1]);
        return run;
    }
    if (child == 0) {
        ::close(pipe_fds[0]);
        run_child(pipe_fds[1], work);
    }
    ::close(pipe_fds[1]);
    char buffer[4096];
    for (;;) {
        // Gives 0 only when every write end is closed, so the parent has to close its own first.
        const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
        if (n > 0) {
            run.text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipe_fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
    // True only for exit code 0; a child that exits with 1 reports the code but not `exited`.
    run.exited = run.exit_code == 0;
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    return run;
}

}  // namespace tovrin::testing
