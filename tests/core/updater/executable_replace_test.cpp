/*
 * Checks how a staged update's path is derived from the executable's, and that each write puts the
 * build into a new file beside it. The naming rule takes the system as an argument, so the
 * Windows, Linux and macOS cases all run on one host; the write test uses the host's own naming.
 */
#include "core/updater/executable_replace.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tovrin::updater {
namespace {

TEST(StagedUpdatePath, ReplacesTheLastExtensionBesideTheExecutable) {
    struct Case {
        Os os;
        const char* executable;
        const char* staged;
    };
    // Only the last extension is replaced, so tovrin.v3.exe keeps its .v3. A leading dot begins
    // the name and not an extension, so .tovrin stays whole.
    const Case cases[] = {
        {Os::Windows, "/opt/app/tovrin.exe", "/opt/app/tovrin.update-1a2b.exe"},
        {Os::Windows, "/opt/app/tovrin", "/opt/app/tovrin.update-1a2b.exe"},
        {Os::Windows, "/opt/app/tovrin.v3.exe", "/opt/app/tovrin.v3.update-1a2b.exe"},
        {Os::Windows, "/opt/app/.tovrin", "/opt/app/.tovrin.update-1a2b.exe"},
        // Elsewhere an executable carries no ".exe".
        {Os::Linux, "/opt/app/tovrin", "/opt/app/tovrin.update-1a2b"},
        {Os::Linux, "/opt/app/tovrin.bin", "/opt/app/tovrin.update-1a2b"},
        {Os::Linux, "/opt/app/.tovrin", "/opt/app/.tovrin.update-1a2b"},
        {Os::Macos, "/Applications/Tovrin", "/Applications/Tovrin.update-1a2b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(staged_update_path(c.executable, "1a2b", c.os).string(), c.staged)
            << c.executable;
}

TEST(StagedUpdatePath, EachWriteGetsAFreshNameAndNeverOpensAnExistingFile) {
    tovrin::testing::TempDir dir;
    const auto executable = dir.write("tovrin", "old");
    const auto first = write_staged_update(executable, "one");
    // Written while the first staged file still exists, so a reused name would show up as equal
    // paths or as lost content.
    const auto second = write_staged_update(executable, "two");
    ASSERT_TRUE(first.error.empty()) << first.error;
    ASSERT_TRUE(second.error.empty()) << second.error;
    EXPECT_NE(first.path, second.path);
    EXPECT_EQ(first.path.parent_path(), executable.parent_path());
    // On this system the staged build is named like the executable: no ".exe".
    EXPECT_TRUE(first.path.filename().string().starts_with("tovrin.update-")) << first.path;
    EXPECT_EQ(first.path.extension().string().find(".exe"), std::string::npos) << first.path;
    EXPECT_EQ(tovrin::testing::read_file(first.path), "one");
    EXPECT_EQ(tovrin::testing::read_file(second.path), "two");
}

}  // namespace
}  // namespace tovrin::updater
