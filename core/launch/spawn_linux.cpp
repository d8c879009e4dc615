// The real start of the game on Linux: a double fork, so the game is reparented at once and the
// manager has no child to reap; a new session, so it has no controlling terminal and outlives
// the manager's process group; the null device on its standard streams and every other
// descriptor closed at exec. A failed chdir or exec in the child comes back through a
// close-on-exec pipe. Between fork and exec only async-signal-safe calls are made: everything
// the child needs is prepared before the fork.

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/launch/game_command.h"

namespace tovrin::launch {

namespace {

struct Pipe {
    int read = -1;
    int write = -1;
    ~Pipe() {
        if (read >= 0) ::close(read);
        if (write >= 0) ::close(write);
    }
    bool open() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    void close_write() {
        if (write >= 0) ::close(write);
        write = -1;
    }
};

std::string path_variable(const std::vector<std::string>& environment) {
    for (const std::string& entry : environment)
        if (entry.starts_with("PATH=")) return entry.substr(5);
    return "/usr/local/bin:/usr/bin:/bin";
}

bool is_executable_file(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The program's path: as given when it names a folder, else the first match on PATH.
Result<std::string, int> resolve_program(const GameCommand& command) {
    if (command.program.empty()) return Err{ENOENT};
    if (command.program.find('/') != std::string::npos) return command.program;
    const std::string search = path_variable(command.environment);
    std::size_t start = 0;
    while (start <= search.size()) {
        std::size_t end = search.find(':', start);
        if (end == std::string::npos) end = search.size();
        const std::string folder = search.substr(start, end - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + command.program;
        if (is_executable_file(candidate)) return candidate;
        start = end + 1;
    }
    return Err{ENOENT};
}

bool read_all(int fd, void* into, std::size_t size) {
    auto* bytes = static_cast<char*>(into);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, bytes + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

[[noreturn]] void fail_child(int error_fd, int error) {
    while (::write(error_fd, &error, sizeof error) < 0 && errno == EINTR) {
    }
    ::_exit(127);
}

[[noreturn]] void run_game(const char* program, char* const* argv, char* const* envp,
                           const char* folder, int null_fd, int error_fd) {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &plain, nullptr);
    if (folder != nullptr && ::chdir(folder) != 0) fail_child(error_fd, errno);
    for (int stream = 0; stream < 3; ++stream)
        if (::dup2(null_fd, stream) < 0) fail_child(error_fd, errno);
    // Everything else of ours closes at exec; the error pipe too, which tells the parent that
    // the exec worked.
    ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execve(program, argv, envp);
    fail_child(error_fd, errno);
}

}  // namespace

Result<int, IoSource> spawn_game_command(const GameCommand& command) {
    auto program = resolve_program(command);
    if (!program) return Err{os_io_source(program.error())};

    std::vector<std::string> arg_texts{command.program};
    arg_texts.insert(arg_texts.end(), command.arguments.begin(), command.arguments.end());
    std::vector<char*> argv;
    for (std::string& arg : arg_texts) argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_texts = command.environment;
    std::vector<char*> envp;
    for (std::string& entry : env_texts) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string folder = command.working_dir ? command.working_dir->string() : std::string{};

    const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null_fd < 0) return Err{os_io_source(errno)};
    Pipe pid_pipe, error_pipe;
    if (!pid_pipe.open() || !error_pipe.open()) {
        const int error = errno;
        ::close(null_fd);
        return Err{os_io_source(error)};
    }

    const pid_t middle = ::fork();
    if (middle < 0) {
        const int error = errno;
        ::close(null_fd);
        return Err{os_io_source(error)};
    }
    if (middle == 0) {
        ::setsid();
        const pid_t game = ::fork();
        if (game == 0) {
            run_game(program->c_str(), argv.data(), envp.data(),
                     command.working_dir ? folder.c_str() : nullptr, null_fd, error_pipe.write);
        }
        const int reply[2] = {static_cast<int>(game), game < 0 ? errno : 0};
        while (::write(pid_pipe.write, reply, sizeof reply) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }

    ::close(null_fd);
    pid_pipe.close_write();
    error_pipe.close_write();
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int reply[2] = {-1, EIO};
    if (!read_all(pid_pipe.read, reply, sizeof reply)) return Err{os_io_source(ECHILD)};
    if (reply[0] < 0) return Err{os_io_source(reply[1])};
    int exec_error = 0;
    if (read_all(error_pipe.read, &exec_error, sizeof exec_error))
        return Err{os_io_source(exec_error)};
    return reply[0];
}

}  // namespace tovrin::launch
