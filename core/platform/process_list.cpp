#include "core/platform/process_list.h"

#if !defined(__linux__)
#error "The process list is implemented for Linux only"
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace tovrin {

namespace {

// A command line longer than this is cut; the program and its first arguments are what matter.
constexpr std::size_t kMaxCommandLineBytes = 1 << 20;

// The contents of a small file under /proc, at most `limit` bytes; none when it cannot be read.
std::optional<std::string> read_proc_file(const std::string& path, std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string out;
    char buffer[4096];
    bool failed = false;
    while (out.size() < limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        out.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), limit - out.size()));
    }
    ::close(fd);
    if (failed) return std::nullopt;
    return out;
}

std::string proc_path(std::uint32_t id, std::string_view file) {
    return "/proc/" + std::to_string(id) + "/" + std::string(file);
}

// The kernel's command name of a process; none once the process is gone or has exited. An
// exited process that its parent has not reaped yet (a zombie, state Z, or X while it is taken
// away) is still in /proc under its name, but it runs no more. /proc/<id>/stat starts with
// "<id> (<name>) <state>"; the name may hold any byte, ")" included, so it ends at the last ")".
std::optional<std::string> read_name(std::uint32_t id) {
    const auto stat = read_proc_file(proc_path(id, "stat"), 512);
    if (!stat) return std::nullopt;
    const std::size_t open = stat->find('(');
    const std::size_t close = stat->rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open ||
        close + 2 >= stat->size())
        return std::nullopt;
    const char state = (*stat)[close + 2];
    if (state == 'Z' || state == 'X' || state == 'x') return std::nullopt;
    return stat->substr(open + 1, close - open - 1);
}

// /proc/<id>/cmdline holds the arguments, each ended by a NUL.
std::vector<std::string> read_command_line(std::uint32_t id) {
    std::vector<std::string> parts;
    const auto raw = read_proc_file(proc_path(id, "cmdline"), kMaxCommandLineBytes);
    if (!raw) return parts;
    std::string_view rest = *raw;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        parts.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return parts;
}

std::optional<std::uint32_t> process_id_of(std::string_view entry_name) {
    std::uint32_t id = 0;
    const char* end = entry_name.data() + entry_name.size();
    const auto [ptr, ec] = std::from_chars(entry_name.data(), end, id);
    if (ec != std::errc() || ptr != end || entry_name.empty()) return std::nullopt;
    return id;
}

}  // namespace

std::vector<ProcessInfo> list_processes() {
    std::vector<ProcessInfo> processes;
    DIR* proc = ::opendir("/proc");
    if (!proc) return processes;
    while (const dirent* entry = ::readdir(proc)) {
        const auto id = process_id_of(entry->d_name);
        if (!id) continue;
        auto name = read_name(*id);
        if (!name) continue;  // ended while we listed, or hidden from us
        processes.push_back(ProcessInfo{*id, std::move(*name), {}});
    }
    ::closedir(proc);
    return processes;
}

std::vector<ProcessInfo> list_processes_with_command_lines(std::span<const std::uint32_t> ids) {
    std::vector<ProcessInfo> processes;
    for (const std::uint32_t id : ids) {
        auto name = read_name(id);
        if (!name) continue;
        processes.push_back(ProcessInfo{id, std::move(*name), read_command_line(id)});
    }
    return processes;
}

std::uint32_t current_process_id() { return static_cast<std::uint32_t>(::getpid()); }

}  // namespace tovrin
