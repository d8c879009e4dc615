// Starting this program again in place of the running process (the restart after a folder move
// or a self-update).
//
// `current_process_image` is taken once at start-up: the executable's path as the system names it
// then, and the command-line arguments. `exec_process_image` marks every descriptor above standard
// error close-on-exec (so nothing the old process held, such as the bus connection, the
// single-instance lock or the web view's sockets, leaks into the new one) and replaces the process
// with the executable found at that path now, so a replaced executable is the one that starts.
// It returns only when the exec fails, with the system's words. Main thread, after the event loop
// has ended.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/result.h"

namespace tovrin::shell {

struct ProcessImage {
    std::filesystem::path executable;
    std::vector<std::string> arguments;  // argv, the program name first
};

// The running process's image; the arguments are empty when they cannot be read.
ProcessImage current_process_image();

// The arguments of a NUL-separated command line as /proc/<pid>/cmdline holds it.
std::vector<std::string> split_command_line(std::string_view cmdline);

// Replaces this process; returns the reason when it cannot.
std::string exec_process_image(const ProcessImage& image);

}  // namespace tovrin::shell
