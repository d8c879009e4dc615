// The operating system the manager runs on. Every rule that differs by system (pointer files,
// default folder names, candidate folders, executable names, path comparison) chooses from an `Os`
// value at run time, so all three sets of rules are compiled and tested on every build.
// On the wire it is one of "windows", "macos", "linux".
#pragma once

#include "core/describe/describe.h"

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

template <>
inline constexpr auto describe<Os> =
    desc::enumeration("Os", desc::doc("The operating system the manager runs on."),
                      desc::value(Os::Windows, "windows"), desc::value(Os::Macos, "macos"),
                      desc::value(Os::Linux, "linux"));

}  // namespace tovrin
