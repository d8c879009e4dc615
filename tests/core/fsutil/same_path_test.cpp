/*
 * Checks the two steps by which same_path compares: first the spelling under the rules of the
 * given system, then the canonical form of places that exist. The table uses paths that are not on
 * disk and so tests the spelling rules alone, while the later tests create folders and links to
 * reach the second step.
 */
#include <string>

#include <gtest/gtest.h>

#include "core/fsutil.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

TEST(SamePath, LexicalRulesPerSystem) {
    // Windows rows accept either slash and any case of the drive letter, but the rest of the path
    // stays case-sensitive. With Linux or macOS rules a backslash is an ordinary character.
    struct Case {
        Os os;
        std::string a;
        std::string b;
        bool same;
    };
    // None of these exist, so every answer comes from the lexical step.
    const Case cases[] = {
        {Os::Windows, R"(C:\Games\Tovrin)", R"(C:\Games\Tovrin\)", true},
        {Os::Windows, R"(c:/Games/Tovrin)", R"(C:\Games\Tovrin)", true},
        {Os::Windows, R"(C:\Games\.\\Tovrin)", R"(C:\Games\Tovrin)", true},
        {Os::Windows, R"(C:\Games\tovrin)", R"(C:\Games\Tovrin)", false},  // only the drive
        {Os::Windows, R"(C:\Games\Tovrin)", R"(D:\Games\Tovrin)", false},
        {Os::Windows, R"(C:Games)", R"(C:\Games)", false},
        {Os::Windows, R"(\\server\share)", R"(\server\share)", false},
        {Os::Windows, R"(C:\a\..\b)", R"(C:\b)", false},  // ".." is never folded lexically
        {Os::Linux, "/games/tovrin/", "/games//tovrin", true},
        {Os::Linux, "/games/./tovrin", "/games/tovrin", true},
        {Os::Linux, "/games/Tovrin", "/games/tovrin", false},
        {Os::Linux, R"(/games\tovrin)", "/games/tovrin", false},
        {Os::Linux, "games/tovrin", "/games/tovrin", false},
        {Os::Macos, R"(C:\Games\Tovrin)", R"(C:\Games\Tovrin\)", false},
    };
    for (const auto& c : cases) {
        const std::string where = c.a + " | " + c.b;
        EXPECT_EQ(same_path(c.a, c.b, c.os), c.same) << where;
        // The answer must not depend on which path is given first.
        EXPECT_EQ(same_path(c.b, c.a, c.os), c.same) << where;
    }
}

TEST(SamePath, ExistingPlacesCompareByCanonicalForm) {
    TempDir dir;
    fs::create_directories(dir / "games" / "tovrin");
    fs::create_directory_symlink(dir / "games" / "tovrin", dir / "shortcut");

    EXPECT_TRUE(same_path(dir / "shortcut", dir / "games" / "tovrin"));
    // The ".." is resolved here because the folders exist and the canonical form settles it.
    EXPECT_TRUE(same_path(dir / "games" / "tovrin" / ".." / "tovrin", dir / "games" / "tovrin"));
    EXPECT_FALSE(same_path(dir / "games", dir / "games" / "tovrin"));
}

TEST(SamePath, PathsThatDoNotResolveAreDifferent) {
    TempDir dir;
    fs::create_directories(dir / "games");
    const auto missing = dir / "games" / "missing";
    // Both spellings mean the same place, but it does not exist, so there is no canonical form to
    // compare and the answer is false.
    EXPECT_FALSE(same_path(dir / "games" / ".." / "games" / "missing", missing));
    // The link names exactly the missing path, yet it resolves to nothing and so does not count as
    // the same place.
    fs::create_directory_symlink(missing, dir / "dangling");
    EXPECT_FALSE(same_path(dir / "dangling", missing));
    EXPECT_TRUE(same_path(missing, missing.string() + "/"));  // lexical step needs no disk
}

}  // namespace
}  // namespace tovrin
