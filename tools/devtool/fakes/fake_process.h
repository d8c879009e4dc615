// A devtool fake as a real child process of a test: `tovrin-devtool <arguments…>` started with
// its standard output on a pipe (standard error to /dev/null), killed with the parent, stopped
// (SIGTERM, then reaped) by the destructor. Lines of its output are read one at a time.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tovrin::testing {

class FakeProcess {
public:
    explicit FakeProcess(std::vector<std::string> arguments) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
        arguments.insert(arguments.begin(), TOVRIN_DEVTOOL);
        std::vector<char*> argv;
        for (auto& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::dup2(out[1], STDOUT_FILENO);
            const int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) ::dup2(null, STDERR_FILENO);
            ::execv(TOVRIN_DEVTOOL, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        output_ = ::fdopen(out[0], "r");
    }

    ~FakeProcess() {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        if (output_ != nullptr) std::fclose(output_);
    }

    FakeProcess(const FakeProcess&) = delete;
    FakeProcess& operator=(const FakeProcess&) = delete;

    // The next line of its output without the line break; empty at the end.
    std::string read_line() {
        std::string line;
        for (int c = std::fgetc(output_); c != EOF && c != '\n'; c = std::fgetc(output_))
            line.push_back(static_cast<char>(c));
        return line;
    }

    // The base address from the first line, "listening on http://127.0.0.1:PORT".
    std::string read_listening_address(const std::string& name) {
        const std::string first = read_line();
        const std::string prefix = "listening on ";
        if (first.rfind(prefix, 0) != 0) throw std::runtime_error(name + " did not start: " + first);
        return first.substr(prefix.size());
    }

private:
    pid_t pid_ = -1;
    std::FILE* output_ = nullptr;
};

}  // namespace tovrin::testing
