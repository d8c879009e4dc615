/*
 * Settles the manager folder by trying pointer files in turn and ending with a default that needs
 * no file. resolve_manager_dir runs the chain: each candidate file goes through
 * read_folder_pointer_file, which yields an existing folder or nothing, and nothing means the next
 * step is tried. default_manager_dir cannot come back empty, so the caller gets a path in every
 * case.
 */
#include "core/platform/manager_dir.h"

#include <string>
#include <system_error>

#include "core/fsutil.h"
#include "core/text/white_space.h"

namespace tovrin {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

}  // namespace

std::optional<fs::path> manager_dir_pointer_file(Os os, const PlatformFolders& folders) {
    if (os == Os::Macos) {
        if (!folders.home) return std::nullopt;
        return *folders.home / "Library" / "Preferences" / manager_dir_pointer_file_name;
    }
    // Windows and Linux share this order. Only the folder's presence in the snapshot counts;
    // whether the file exists shows when it is read.
    if (folders.roaming_app_data) return *folders.roaming_app_data / manager_dir_pointer_file_name;
    if (folders.home) return *folders.home / manager_dir_pointer_file_name;
    return std::nullopt;
}

std::optional<fs::path> read_folder_pointer_file(const std::optional<fs::path>& pointer_file) {
    if (!pointer_file) return std::nullopt;
    const auto text = read_text_file(*pointer_file);
    if (!text.ok()) return std::nullopt;
    // Trimmed first, marks removed after: blanks behind a byte-order mark stay part of the path.
    std::string_view folder = trim_white_space(*text);
    while (folder.starts_with(byte_order_mark)) folder.remove_prefix(byte_order_mark.size());
    if (folder.empty()) return std::nullopt;
    fs::path path{std::string(folder)};
    // With the error code, a path that cannot be examined gives false instead of an exception.
    std::error_code error;
    if (!fs::is_directory(path, error)) return std::nullopt;
    return path;
}

ManagerDirLocation resolve_manager_dir(const PlatformFolders& folders) {
    if (auto named = read_folder_pointer_file(manager_dir_pointer_file(folders.os, folders))) {
        return {std::move(*named), false};
    }
    if (folders.exe_dir) {
        if (auto named =
                read_folder_pointer_file(*folders.exe_dir / custom_config_pointer_file_name)) {
            return {std::move(*named), false};
        }
    }
    return {default_manager_dir(folders), true};
}

fs::path default_manager_dir(const PlatformFolders& folders) {
    const fs::path name = folders.os == Os::Linux ? "tovrin" : "Tovrin";
    for (const auto* base :
         {&folders.local_app_data, &folders.roaming_app_data, &folders.home, &folders.exe_dir}) {
        // `base` points to an optional, so one star reaches the optional and two the path.
        if (*base) return **base / name;
    }
    return name;
}

}  // namespace tovrin
