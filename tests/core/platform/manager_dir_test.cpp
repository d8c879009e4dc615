// Where the manager folder is: pointer files, their precedence, and the default folder.
#include "core/platform/manager_dir.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Windows and Linux use the roaming folder, while macOS builds its path from home even when a
// roaming folder is set.
TEST(ManagerDirPointerFile, LiesWhereEachSystemKeepsPreferences) {
    PlatformFolders folders;
    folders.home = "/h";
    folders.roaming_app_data = "/r";
    EXPECT_EQ(manager_dir_pointer_file(Os::Windows, folders), fs::path("/r/tovrin-folder.txt"));
    EXPECT_EQ(manager_dir_pointer_file(Os::Linux, folders), fs::path("/r/tovrin-folder.txt"));
    EXPECT_EQ(manager_dir_pointer_file(Os::Macos, folders),
              fs::path("/h/Library/Preferences/tovrin-folder.txt"));

    // Without a roaming folder, Linux puts the file directly in home.
    folders.roaming_app_data.reset();
    EXPECT_EQ(manager_dir_pointer_file(Os::Linux, folders), fs::path("/h/tovrin-folder.txt"));
    // The roaming folder set again on the next line must not help macOS: without a home it has no
    // pointer file at all.
    folders.home.reset();
    folders.roaming_app_data = "/r";
    EXPECT_EQ(manager_dir_pointer_file(Os::Macos, folders), std::nullopt);
    folders.roaming_app_data.reset();
    EXPECT_EQ(manager_dir_pointer_file(Os::Windows, folders), std::nullopt);
}

// The rows fix the order of the clean-up: outer white space is trimmed first, then leading
// byte-order marks are removed, and nothing is trimmed after that. With a mark followed by two
// blanks, the trim stops at the mark, so the blanks stay in front of the path and it names no
// folder.
TEST(ReadFolderPointerFile, TakesTheTrimmedTextWhenItNamesAFolder) {
    TempDir dir;
    fs::create_directories(dir / "target dir");
    const std::string target = (dir / "target dir").string();
    struct Case {
        const char* what;
        std::string content;
        bool names_target;
    };
    const Case cases[] = {
        {"plain", target, true},
        {"byte-order mark, spaces and line break", "\xEF\xBB\xBF" + target + " \r\n", true},
        {"surrounding Unicode white space", "\xE2\x80\x83 \t" + target + "\n\n", true},
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + target, true},
        {"blank after the mark stays part of the path", "\xEF\xBB\xBF  " + target, false},
        {"only white space", " \n\t ", false},
        {"empty", "", false},
        {"not UTF-8", std::string("\xFF\xFE", 2) + target, false},
        {"names a file", (dir / "file.txt").string(), false},
        {"names nothing", (dir / "gone").string(), false},
    };
    // The table above holds only paths, so the file can be created here, but it must exist before
    // the loop. Otherwise its row would repeat the "names nothing" case.
    dir.write("file.txt", "x");
    for (const auto& c : cases) {
        const fs::path pointer = dir.write("pointer.txt", c.content);
        const auto folder = read_folder_pointer_file(pointer);
        if (c.names_target) {
            EXPECT_EQ(folder, fs::path(target)) << c.what;
        } else {
            EXPECT_EQ(folder, std::nullopt) << c.what;
        }
    }
    EXPECT_EQ(read_folder_pointer_file(dir / "missing.txt"), std::nullopt);
    // An absent path is accepted, so the result of manager_dir_pointer_file can be passed on
    // without a check.
    EXPECT_EQ(read_folder_pointer_file(std::nullopt), std::nullopt);
}

// The folder exists, so the text encoding is the only reason for the file to be ignored.
TEST(ReadFolderPointerFile, UtfSixteenTextIsIgnored) {
    TempDir dir;
    fs::create_directories(dir / "t");
    std::string utf16 = "\xFF\xFE";
    // Each byte of the path is followed by a zero byte, which is little-endian UTF-16 for ASCII
    // text and matches the FF FE mark in front.
    for (char c : (dir / "t").string()) {
        utf16 += c;
        utf16 += '\0';
    }
    EXPECT_EQ(read_folder_pointer_file(dir.write("p.txt", utf16)), std::nullopt);
}

TEST(ReadFolderPointerFile, PathStaysAsWrittenAndFollowsLinks) {
    TempDir dir;
    fs::create_directories(dir / "real");
    fs::create_directory_symlink(dir / "real", dir / "link");
    // Path equality compares the written components, so resolving "..", following the link or
    // dropping the final slash would make the expectation below fail.
    const std::string written = (dir / "real" / ".." / "link").string() + "/";
    EXPECT_EQ(read_folder_pointer_file(dir.write("p.txt", written)), fs::path(written));

    // A relative path is kept relative, and checked against the working folder.
    const fs::path previous = fs::current_path();
    // The working folder belongs to the whole process, so it is put back right after the call,
    // before the result is checked.
    fs::current_path(dir.path());
    const auto relative = read_folder_pointer_file(dir.write("r.txt", "real"));
    fs::current_path(previous);
    EXPECT_EQ(relative, fs::path("real"));
}

// A snapshot whose every folder lies in a temporary folder.
struct Snapshot {
    TempDir dir;
    PlatformFolders folders;
    // "first" and "second" are targets for pointer files. The default folder data/tovrin is left
    // out on purpose, so that a test can see whether resolving creates it.
    Snapshot() {
        folders.os = Os::Linux;
        folders.home = dir / "home";
        folders.roaming_app_data = dir / "config";
        folders.local_app_data = dir / "data";
        folders.exe_dir = dir / "bin";
        for (const auto& d : {"home", "config", "data", "bin", "first", "second"}) {
            fs::create_directories(dir / d);
        }
    }
};

// Both pointers name existing folders, so only their precedence can decide the result.
TEST(ResolveManagerDir, OwnPointerFileWinsOverTheOneBesideTheExecutable) {
    Snapshot s;
    s.dir.write("config/tovrin-folder.txt", (s.dir / "first").string());
    s.dir.write("bin/CustomConfigFolder.txt", (s.dir / "second").string());
    const ManagerDirLocation location = resolve_manager_dir(s.folders);
    EXPECT_EQ(location.path, s.dir / "first");
    EXPECT_FALSE(location.is_default);
}

// "deleted" is never created, so the first pointer names nothing and the search goes on to the
// file beside the executable.
TEST(ResolveManagerDir, StalePointerFallsThroughWithoutComplaint) {
    Snapshot s;
    s.dir.write("config/tovrin-folder.txt", (s.dir / "deleted").string());
    s.dir.write("bin/CustomConfigFolder.txt", (s.dir / "second").string());
    ManagerDirLocation location = resolve_manager_dir(s.folders);
    EXPECT_EQ(location.path, s.dir / "second");
    EXPECT_FALSE(location.is_default);

    // Read again on every call: once the second pointer goes stale too, the default applies.
    fs::remove(s.dir / "second");
    location = resolve_manager_dir(s.folders);
    EXPECT_EQ(location.path, s.dir / "data" / "tovrin");
    EXPECT_TRUE(location.is_default);
    // Resolving only reports the default path and does not create the folder.
    EXPECT_FALSE(fs::exists(location.path));
}

// The pointer in config is a decoy: it names an existing folder and would win on Linux, but macOS
// looks below home.
TEST(ResolveManagerDir, MacosReadsItsPointerFromLibraryPreferences) {
    Snapshot s;
    s.folders.os = Os::Macos;
    s.dir.write("config/tovrin-folder.txt", (s.dir / "first").string());
    s.dir.write("home/Library/Preferences/tovrin-folder.txt", (s.dir / "second").string());
    EXPECT_EQ(resolve_manager_dir(s.folders).path, s.dir / "second");
}

// The folders are tried in the order local, roaming, home, executable. Each reset removes the
// current winner so that the next one shows. The name is lower case on Linux and capitalised on
// the other two systems.
TEST(DefaultManagerDir, NameBySystemInTheFirstKnownFolder) {
    PlatformFolders folders;
    folders.local_app_data = "/local";
    folders.roaming_app_data = "/roaming";
    folders.home = "/home";
    folders.exe_dir = "/exe";
    const std::pair<Os, const char*> names[] = {
        {Os::Linux, "/local/tovrin"}, {Os::Windows, "/local/Tovrin"}, {Os::Macos, "/local/Tovrin"}};
    for (const auto& [os, expected] : names) {
        folders.os = os;
        EXPECT_EQ(default_manager_dir(folders), fs::path(expected));
    }
    folders.os = Os::Linux;
    folders.local_app_data.reset();
    EXPECT_EQ(default_manager_dir(folders), fs::path("/roaming/tovrin"));
    folders.roaming_app_data.reset();
    EXPECT_EQ(default_manager_dir(folders), fs::path("/home/tovrin"));
    folders.home.reset();
    EXPECT_EQ(default_manager_dir(folders), fs::path("/exe/tovrin"));
    folders.exe_dir.reset();
    // With no folder known, the bare name remains, a path relative to the working folder.
    EXPECT_EQ(default_manager_dir(folders), fs::path("tovrin"));
}

TEST(ResolveManagerDir, RealSnapshotFindsThePointerInTheXdgConfigFolder) {
    TempDir dir;
    fs::create_directories(dir / "moved");
    dir.write("config/tovrin-folder.txt", (dir / "moved").string() + "\n");
    // An empty optional means that the variable is to be unset. XDG_DATA_HOME has to be, or the
    // fallback checked at the end would not lie below the test's home.
    const std::pair<const char*, std::optional<std::string>> test_environment[] = {
        {"HOME", (dir / "home").string()},
        {"XDG_CONFIG_HOME", (dir / "config").string()},
        {"XDG_DATA_HOME", std::nullopt}};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const auto& [name, value] : test_environment) {
        const char* old = std::getenv(name);
        // The old value is copied because the text returned by getenv may change once setenv is
        // called.
        saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    // The snapshot is taken while the test's variables are in force. It keeps the paths, so the
    // environment can be restored before anything is checked.
    const PlatformFolders folders = snapshot_platform_folders();
    for (const auto& [name, value] : saved)
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);

    EXPECT_EQ(resolve_manager_dir(folders).path, dir / "moved");
    fs::remove(dir / "config" / "tovrin-folder.txt");
    // exe_dir is the real one here, so the default is reached only if no CustomConfigFolder.txt
    // beside the test program names a folder.
    const ManagerDirLocation fallback = resolve_manager_dir(folders);
    EXPECT_TRUE(fallback.is_default);
    EXPECT_EQ(fallback.path, dir / "home" / ".local/share" / "tovrin");
}

}  // namespace
}  // namespace tovrin
