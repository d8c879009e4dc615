// Points the freedesktop trash of this test process at a private folder: HOME and XDG_DATA_HOME
// name a folder under the system's temporary directory (the same file system as the tests'
// folders, so the trash is a rename), and GIO is kept to its local implementation. GLib reads
// these once, so every test calls use_private_trash() before anything reaches GIO.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

#include "support/temp_dir.h"

namespace tovrin::testing {

// The trash folder ($XDG_DATA_HOME/Trash) of this process.
inline const std::filesystem::path& use_private_trash() {
    static TempDir home;
    static std::once_flag once;
    std::call_once(once, [] {
        ::setenv("HOME", home.path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home.path() / "data").c_str(), 1);
        ::setenv("GIO_USE_VFS", "local", 1);
        std::filesystem::create_directories(home.path() / "data" / "Trash");
    });
    static const std::filesystem::path trash = home.path() / "data" / "Trash";
    return trash;
}

// Whether an item named `name` lies in the private trash.
inline bool in_private_trash(const std::string& name) {
    std::error_code error;
    return std::filesystem::exists(
        std::filesystem::symlink_status(use_private_trash() / "files" / name, error));
}

}  // namespace tovrin::testing
