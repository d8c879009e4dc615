// The operating system the manager runs on. Every rule that differs by system (pointer files,
// default folder names, candidate folders, executable names, path comparison) chooses from an `Os`
// value at run time, so all three sets of rules are compiled and tested on every build.
#pragma once

namespace tovrin {

enum class Os { Windows, Macos, Linux };

// The system this build runs on.
constexpr Os current_os() {
#if defined(_WIN32)
    return Os::Windows;
#elif defined(__APPLE__)
    return Os::Macos;
#else
    return Os::Linux;
#endif
}

}  // namespace tovrin
