// Running a piece of a test in a forked child, for behaviour that ends or changes the whole
// process (crashes, the process-wide logger). The child's standard output and error go to files.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace tovrin::log::testing {

// Runs `body` in a child process whose standard output and error are `out_file` and
// `err_file`; returns the child's wait status. A body that returns ends the child with code 0.
inline int run_in_child(const std::filesystem::path& out_file,
                        const std::filesystem::path& err_file, const std::function<void()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen(out_file.c_str(), "w", stdout);
        std::freopen(err_file.c_str(), "w", stderr);
        std::setvbuf(stderr, nullptr, _IONBF, 0);  // as standard error always is
        body();
        std::_Exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

}  // namespace tovrin::log::testing
