// PlatformFolders: one snapshot of the operating system's folders, taken once on the main thread
// at start-up (before logging starts) and never changed afterwards, so that every later decision
// about paths (the manager folder, the game and data folder candidates) works from the same
// values. Every thread may read the snapshot freely.
//
// On Linux and macOS the three application-data slots hold that system's equivalents of the
// Windows known folders:
//   home              $HOME when set and not empty, else the account's home from the user database
//   roaming_app_data  Linux: $XDG_CONFIG_HOME when absolute, else home/.config;
//                     macOS: home/Library/Application Support
//   local_app_data    Linux: $XDG_DATA_HOME when absolute, else home/.local/share;
//                     macOS: home/Library/Application Support
// exe_dir is the folder of the running executable, current_dir the working folder at the moment
// of the snapshot. program_files gets one entry for each of "ProgramFiles" and
// "ProgramFiles(x86)" that is set (even when empty), in that order; vintage_story_env is
// "VINTAGE_STORY" when set and not empty. Paths stay exactly as the system gave them.
//
// The snapshot never fails and logs nothing: a folder that cannot be found leaves its slot empty.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/os.h"

namespace tovrin {

struct PlatformFolders {
    std::vector<std::filesystem::path> program_files;  // 0 to 2 entries
    std::optional<std::filesystem::path> home;
    std::optional<std::filesystem::path> roaming_app_data;
    std::optional<std::filesystem::path> local_app_data;
    std::optional<std::filesystem::path> exe_dir;
    std::optional<std::filesystem::path> current_dir;
    std::optional<std::filesystem::path> vintage_story_env;
    Os os = current_os();
};

// The snapshot of this process's system (Linux and macOS rules; there is no Windows build).
PlatformFolders snapshot_platform_folders();

// Looks up one environment variable: its value, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// What the snapshot takes from the environment and the account, by the rules of `os` (macos or
// linux) above: program_files, home, roaming_app_data, local_app_data, vintage_story_env, and
// `os`. `account_home` is the user database's home folder, used only when HOME is unset or empty.
// exe_dir and current_dir stay empty.
PlatformFolders unix_folders_from_environment(
    Os os, const EnvironmentLookup& environment,
    const std::optional<std::filesystem::path>& account_home);

}  // namespace tovrin
