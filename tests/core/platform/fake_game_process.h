// A real process for the process-list tests: the fake game copied into a folder under a chosen
// executable name and started with chosen arguments. The constructor returns once the program
// runs (it reports "ready" on its standard output); the destructor kills and reaps it.
#pragma once

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tovrin::testing {

class FakeGameProcess {
public:
    // Limit in seconds passed to the fake, so that a crashed test leaves nothing running for long.
    static constexpr const char* kLifetimeSeconds = "600";

    FakeGameProcess(const std::filesystem::path& folder, const std::string& executable_name,
                    std::vector<std::string> arguments = {})
        : executable_(folder / executable_name) {
        std::filesystem::copy_file(
            std::filesystem::path(TOVRIN_FAKES_DIR) / "tovrin_fake_fake_game", executable_,
            std::filesystem::copy_options::overwrite_existing);
        arguments.insert(arguments.begin(), executable_.string());
        arguments.push_back(kLifetimeSeconds);
        command_line_ = arguments;
        start();
    }

    ~FakeGameProcess() { stop(); }
    FakeGameProcess(const FakeGameProcess&) = delete;
    FakeGameProcess& operator=(const FakeGameProcess&) = delete;

    bool running() const { return pid_ > 0; }
    std::uint32_t id() const { return static_cast<std::uint32_t>(pid_); }
    const std::vector<std::string>& command_line() const { return command_line_; }

    // Kills the process and waits for it, so that its id leaves the process list.
    void stop() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
    }

private:
    void start() {
        std::vector<char*> argv;
        for (std::string& part : command_line_) argv.push_back(part.data());
        argv.push_back(nullptr);
        const std::string program = executable_.string();

        int ready_pipe[2];
        if (::pipe2(ready_pipe, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(ready_pipe[1], STDOUT_FILENO);  // dup2 clears close-on-exec on the copy
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(ready_pipe[1]);
        std::string said;
        char buffer[64];
        while (pid_ > 0 && said.find('\n') == std::string::npos) {
            const ssize_t n = ::read(ready_pipe[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            said.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(ready_pipe[0]);
        if (said != "ready\n") stop();
    }

    std::filesystem::path executable_;
    std::vector<std::string> command_line_;
    pid_t pid_ = -1;
};

}  // namespace tovrin::testing
