// Who the application is: the names and the version that the shell, the window and `app_info`
// report. Constants of the executable; any thread.
#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

namespace tovrin::app {

inline constexpr std::string_view product_name = "Tovrin";
inline constexpr std::string_view main_executable_name = "Tovrin";
// Names the application to the desktop (single instance, the web view's own data folders). The
// manager's own folders never use it.
inline constexpr std::string_view app_identifier = "com.kelpwood.tovrin";

struct SemanticVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;

    std::string text() const { return fmt::format("{}.{}.{}", major, minor, patch); }
};

// What the shell reports as the application's name and version.
struct PackageDescription {
    std::string_view name = "Tovrin";
    SemanticVersion version{3, 0, 2};
    std::string_view authors = "Kelpwood";
    std::string_view description = "Tovrin: a cross-platform Vintage Story mod manager.";
    std::string_view package_name = "tovrin";
};

}  // namespace tovrin::app
