// Snapshots of the running processes, as the operating system lists them.
//
// A snapshot is a plain list read afresh on every call; nothing is cached. Processes come and go
// while it is read: one that vanishes, or whose entries cannot be read, is left out, and a list
// that cannot be read at all is empty. So these calls never fail. They keep no state, take no lock
// and may run on any thread, also on several at once.
//
// Only the Linux implementation (over /proc) exists so far; porting to another system means
// implementing these three functions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tovrin {

struct ProcessInfo {
    std::uint32_t id = 0;
    // The process name as the system reports it, as raw bytes (on Linux the kernel's command
    // name, on Windows the executable's file name with its extension).
    std::string name;
    // The program path and the arguments, as raw bytes; filled only by
    // `list_processes_with_command_lines`.
    std::vector<std::string> command_line;
};

// Every running process with its id and name, in the order the system lists them. A process that
// has exited but is not reaped yet (a zombie) runs no more and is left out.
std::vector<ProcessInfo> list_processes();

// The processes among `ids` that are still running, in the order of `ids`, each with its name and
// command line. A process whose command line cannot be read is listed with an empty one.
std::vector<ProcessInfo> list_processes_with_command_lines(std::span<const std::uint32_t> ids);

// The id of this process.
std::uint32_t current_process_id();

}  // namespace tovrin
