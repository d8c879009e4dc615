/*
 * Gathers the folder snapshot from the environment, the user database and the file system.
 * snapshot_platform_folders does the system calls and hands the environment lookup and account
 * home to unix_folders_from_environment, which applies the rules for each system and can therefore
 * run on made-up values. The executable and working folders are added afterwards.
 */
#include "core/platform/platform_folders.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#if defined(_WIN32)
#error \
    "The Windows snapshot (known folders Profile, RoamingAppData, LocalAppData) is not built here"
#endif

namespace tovrin {

namespace {

namespace fs = std::filesystem;

// A variable set to nothing comes back as an empty string, not as nullopt; program_files keeps
// such a value, while non_empty drops it.
std::optional<std::string> process_environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// The home folder of the account from the user database, for a process started without HOME.
std::optional<fs::path> account_home() {
    // sysconf gives -1 when the system states no size, hence the fallback.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A missing account is not an error: the call returns 0 and leaves `found` null, so both are
    // tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] == '\0') {
        return std::nullopt;
    }
    // `pw_dir` points into `buffer`, so the path must be copied out before this function returns.
    return fs::path(found->pw_dir);
}

std::optional<fs::path> non_empty(const std::optional<std::string>& value) {
    if (!value || value->empty()) return std::nullopt;
    return fs::path(*value);
}

// An XDG base-directory variable counts only when it holds an absolute path.
std::optional<fs::path> xdg_folder(const std::optional<std::string>& value,
                                   const std::optional<fs::path>& home, const char* fallback) {
    // An empty value is not absolute either, so "" and "conf" both lead to the fallback under
    // home.
    if (value && fs::path(*value).is_absolute()) return fs::path(*value);
    if (home) return *home / fallback;
    return std::nullopt;
}

}  // namespace

PlatformFolders unix_folders_from_environment(Os os, const EnvironmentLookup& environment,
                                              const std::optional<fs::path>& account_home_dir) {
    PlatformFolders folders;
    folders.os = os;
    for (const char* name : {"ProgramFiles", "ProgramFiles(x86)"}) {
        if (auto value = environment(name)) folders.program_files.emplace_back(*value);
    }
    folders.home = non_empty(environment("HOME"));
    // Home must be settled before the application-data slots below, which are built from it.
    if (!folders.home) folders.home = account_home_dir;
    if (os == Os::Macos) {
        if (folders.home) {
            folders.roaming_app_data = *folders.home / "Library" / "Application Support";
            folders.local_app_data = folders.roaming_app_data;
        }
    } else {
        folders.roaming_app_data =
            xdg_folder(environment("XDG_CONFIG_HOME"), folders.home, ".config");
        folders.local_app_data =
            xdg_folder(environment("XDG_DATA_HOME"), folders.home, ".local/share");
    }
    folders.vintage_story_env = non_empty(environment("VINTAGE_STORY"));
    return folders;
}

PlatformFolders snapshot_platform_folders() {
    // The user database is asked only when HOME does not name the home folder.
    const std::optional<fs::path> account =
        non_empty(process_environment("HOME")) ? std::nullopt : account_home();
    PlatformFolders folders =
        unix_folders_from_environment(current_os(), process_environment, account);

    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    // Taking the parent also drops the " (deleted)" that Linux appends to the link's target once
    // the executable has been removed or replaced.
    if (!error && executable.has_parent_path()) folders.exe_dir = executable.parent_path();
    // `error` can be reused because current_path clears it on success, so a failed link read does
    // not cost the working folder.
    fs::path working = fs::current_path(error);
    if (!error) folders.current_dir = std::move(working);
    return folders;
}

}  // namespace tovrin
