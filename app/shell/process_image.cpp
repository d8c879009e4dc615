#include "app/shell/process_image.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <unistd.h>

namespace tovrin::shell {

namespace {

// close_range(2) with CLOSE_RANGE_CLOEXEC where the kernel has it (5.11), else one by one.
void mark_descriptors_close_on_exec() {
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return;
    const int own = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (*end != '\0' || fd < 3 || fd == own) continue;
        const int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
        if (flags >= 0) ::fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
    }
    ::closedir(dir);
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view cmdline) {
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < cmdline.size()) {
        std::size_t end = cmdline.find('\0', start);
        if (end == std::string_view::npos) end = cmdline.size();
        arguments.emplace_back(cmdline.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

ProcessImage current_process_image() {
    ProcessImage image;
    std::error_code ec;
    image.executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string cmdline((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    image.arguments = split_command_line(cmdline);
    return image;
}

std::string exec_process_image(const ProcessImage& image) {
    if (image.executable.empty()) return "the executable's path is not known";
    std::vector<char*> argv;
    std::string program = image.executable.string();
    if (image.arguments.empty()) argv.push_back(program.data());
    for (const std::string& argument : image.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    mark_descriptors_close_on_exec();
    ::execv(image.executable.c_str(), argv.data());
    return std::strerror(errno);
}

}  // namespace tovrin::shell
