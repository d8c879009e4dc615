// This process's resident memory as the kernel counts it, for benchmarks that report how much a
// piece of work grows it: the current size, and the peak since the kernel's mark was last reset.
#pragma once

#include <fstream>
#include <string>

namespace tovrin::bench {

// A "VmRSS:" or "VmHWM:" figure of /proc/self/status, in KiB; 0 when it cannot be read.
inline long status_kib(const char* field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return 0;
}

// Sets the kernel's peak mark (VmHWM) to the current resident size.
inline void reset_peak_rss() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace tovrin::bench
