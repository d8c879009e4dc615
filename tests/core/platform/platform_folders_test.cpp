// The snapshot of the system's folders: the Linux and macOS rules from an environment given by
// the test, and the real snapshot of this process.
#include "core/platform/platform_folders.h"

#include <cstdlib>
#include <map>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using Variables = std::map<std::string, std::string>;

// Runs the Unix rules on a made-up environment, so the tests do not depend on the machine's own
// variables. account_home is the home known from the user account, used when HOME gives none; pass
// std::nullopt for a user without one.
PlatformFolders folders_from(Os os, const Variables& variables,
                             std::optional<fs::path> account_home = "/account") {
    const EnvironmentLookup lookup = [&](const char* name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        // A missing variable gives no value, while one set to "" gives an empty string. The rules
        // under test have to treat the two cases themselves.
        if (found == variables.end()) return std::nullopt;
        return found->second;
    };
    return unix_folders_from_environment(os, lookup, account_home);
}

// An XDG folder counts only when it is absolute, and is then kept as written, including the final
// slash of "/data/". Each folder is decided separately: with HOME unset and XDG_DATA_HOME at "/d",
// the data folder is "/d" while the config folder still comes from the account's home.
TEST(PlatformFolders, LinuxFollowsTheXdgBaseDirectories) {
    struct Case {
        const char* what;
        Variables variables;
        std::optional<fs::path> home, roaming, local;
    };
    const Case cases[] = {
        {"defaults below HOME",
         {{"HOME", "/home/p"}},
         "/home/p",
         "/home/p/.config",
         "/home/p/.local/share"},
        {"absolute XDG folders",
         {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/data/"}},
         "/home/p",
         "/cfg",
         "/data/"},
        {"relative or empty XDG folders count as unset",
         {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_DATA_HOME", ""}},
         "/home/p",
         "/home/p/.config",
         "/home/p/.local/share"},
        {"empty HOME falls back to the account",
         {{"HOME", ""}},
         "/account",
         "/account/.config",
         "/account/.local/share"},
        {"unset HOME falls back to the account",
         {{"XDG_DATA_HOME", "/d"}},
         "/account",
         "/account/.config",
         "/d"},
    };
    for (const auto& c : cases) {
        const PlatformFolders folders = folders_from(Os::Linux, c.variables);
        EXPECT_EQ(folders.os, Os::Linux) << c.what;
        EXPECT_EQ(folders.home, c.home) << c.what;
        EXPECT_EQ(folders.roaming_app_data, c.roaming) << c.what;
        EXPECT_EQ(folders.local_app_data, c.local) << c.what;
    }
}

// Folders that would be built from home are left empty rather than turned into relative paths such
// as ".config".
TEST(PlatformFolders, WithoutAnyHomeTheApplicationFoldersStayEmpty) {
    const PlatformFolders homeless = folders_from(Os::Linux, {}, std::nullopt);
    EXPECT_EQ(homeless.home, std::nullopt);
    EXPECT_EQ(homeless.roaming_app_data, std::nullopt);
    EXPECT_EQ(homeless.local_app_data, std::nullopt);
    // An absolute XDG folder needs no home.
    EXPECT_EQ(folders_from(Os::Linux, {{"XDG_CONFIG_HOME", "/c"}}, std::nullopt).roaming_app_data,
              fs::path("/c"));
    EXPECT_EQ(folders_from(Os::Macos, {}, std::nullopt).roaming_app_data, std::nullopt);
}

// Roaming and local data share one folder on macOS, and an absolute XDG_CONFIG_HOME, which would
// win on Linux, changes nothing.
TEST(PlatformFolders, MacosUsesApplicationSupportAndIgnoresXdg) {
    const PlatformFolders folders =
        folders_from(Os::Macos, {{"HOME", "/Users/p"}, {"XDG_CONFIG_HOME", "/cfg"}});
    EXPECT_EQ(folders.os, Os::Macos);
    EXPECT_EQ(folders.home, fs::path("/Users/p"));
    EXPECT_EQ(folders.roaming_app_data, fs::path("/Users/p/Library/Application Support"));
    EXPECT_EQ(folders.local_app_data, fs::path("/Users/p/Library/Application Support"));
}

// ProgramFiles comes before ProgramFiles(x86), and an unset variable adds no entry. Empty values
// differ by variable: an empty ProgramFiles stays in the list as an empty path, while an empty
// VINTAGE_STORY counts as unset.
TEST(PlatformFolders, ProgramFilesAndVintageStoryVariables) {
    const PlatformFolders both = folders_from(
        Os::Linux,
        {{"ProgramFiles(x86)", "C:\\P86"}, {"ProgramFiles", ""}, {"VINTAGE_STORY", "/vs"}});
    EXPECT_EQ(both.program_files, (std::vector<fs::path>{"", "C:\\P86"}));
    EXPECT_EQ(both.vintage_story_env, fs::path("/vs"));

    const PlatformFolders none = folders_from(Os::Linux, {{"VINTAGE_STORY", ""}});
    EXPECT_TRUE(none.program_files.empty());
    EXPECT_EQ(none.vintage_story_env, std::nullopt);
}

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        // The old value must be copied before setenv runs, since that call may overwrite or free
        // the text getenv points to.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that did not exist before is removed again, because setting it to "" would leave
    // it present for later tests.
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used
    // below do.
    const char* name_;
    std::optional<std::string> old_;
};

// The ScopedVariable objects live to the end of the test and are destroyed in reverse order,
// before dir. The expected folders are not created here, so the snapshot reports them from the
// variables alone.
TEST(PlatformFolders, SnapshotReadsThisProcess) {
    testing::TempDir dir;
    ScopedVariable home("HOME", (dir / "home").string());
    ScopedVariable config("XDG_CONFIG_HOME", (dir / "config").string());
    ScopedVariable data("XDG_DATA_HOME", "relative/data");
    ScopedVariable game("VINTAGE_STORY", "/opt/vs");

    const PlatformFolders folders = snapshot_platform_folders();
    EXPECT_EQ(folders.os, Os::Linux);
    EXPECT_EQ(folders.home, dir / "home");
    EXPECT_EQ(folders.roaming_app_data, dir / "config");
    // XDG_DATA_HOME is relative and therefore ignored, which leaves the default below the test's
    // HOME.
    EXPECT_EQ(folders.local_app_data, dir / "home" / ".local/share");
    EXPECT_EQ(folders.vintage_story_env, fs::path("/opt/vs"));
    EXPECT_EQ(folders.current_dir, fs::current_path());
    // Where the test program lies is not known in advance, so only the form and existence of its
    // folder are checked.
    ASSERT_TRUE(folders.exe_dir.has_value());
    EXPECT_TRUE(folders.exe_dir->is_absolute());
    EXPECT_TRUE(fs::is_directory(*folders.exe_dir));
}

}  // namespace
}  // namespace tovrin
