// The manager folder: where the manager keeps its own files (settings, logs, modlists, backups,
// caches). A pointer file names it when it names an existing folder; otherwise it is the default
// folder in the user's application-data area.
//
// Two pointer files, each one folder path as UTF-8 text (byte-order marks and surrounding white
// space allowed):
//   "tovrin-folder.txt"       written by the manager-folder move; in roaming_app_data (else home)
//                             on Windows and Linux, in home/Library/Preferences on macOS.
//   "CustomConfigFolder.txt"  beside the executable; only read here.
// Every rule that differs by system is chosen from the `os` passed in or held by the folders.
//
// Nothing here fails, warns, writes a file or creates a folder: a missing, unreadable or stale
// pointer file is passed over silently. Pointer files are read again on every call (no cache),
// so a changed one takes effect at the next reload. No state; any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/platform/os.h"
#include "core/platform/platform_folders.h"

namespace tovrin {

inline constexpr std::string_view manager_dir_pointer_file_name = "tovrin-folder.txt";
inline constexpr std::string_view custom_config_pointer_file_name = "CustomConfigFolder.txt";

// The answer of resolve_manager_dir.
struct ManagerDirLocation {
    std::filesystem::path path;  // may not exist yet
    bool is_default = true;      // false when a pointer file named it
};
using ManagerDir = ManagerDirLocation;

// Where "tovrin-folder.txt" lies for `os`, or nothing when the folder it needs is unknown.
std::optional<std::filesystem::path> manager_dir_pointer_file(Os os,
                                                              const PlatformFolders& folders);

// The folder a pointer file names: its text with Unicode white space trimmed at both ends and
// then leading U+FEFF removed, taken as a path exactly as written (a relative one stays relative
// to the working folder), when it names an existing folder (links followed). Nothing for no
// path, a missing, unreadable or non-UTF-8 file, blank text, or a path that is not a folder.
std::optional<std::filesystem::path> read_folder_pointer_file(
    const std::optional<std::filesystem::path>& pointer_file);

// The first that gives a folder: the "tovrin-folder.txt" for the folders' own os, then
// exe_dir/"CustomConfigFolder.txt" (both not default), then default_manager_dir (default).
ManagerDirLocation resolve_manager_dir(const PlatformFolders& folders);

// "tovrin" on Linux, "Tovrin" elsewhere, inside the first known of local_app_data,
// roaming_app_data, home, exe_dir; the bare relative name when none is known. Whether or not it
// exists.
std::filesystem::path default_manager_dir(const PlatformFolders& folders);

}  // namespace tovrin
