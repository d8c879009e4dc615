/*
 * Checks which texts are read as versions and how those versions are ordered. Accepted texts are
 * written back with version_text, so the table shows what the parser strips and what it keeps.
 */
#include "core/updater/release_version.h"

#include <gtest/gtest.h>

namespace tovrin::updater {
namespace {

TEST(ReleaseVersion, ReadsSemanticVersionsAndNothingElse) {
    struct Case {
        const char* text;
        const char* canonical;  // null: not a version
    };
    // Outer white space and leading v or V are dropped. 18446744073709551615 is the largest 64-bit
    // number, and one more is refused instead of wrapping to 0. A leading zero is refused in the
    // numbers and in a numeric pre-release part, but build metadata such as 001 is kept as
    // written.
    const Case cases[] = {
        {"3.1.0", "3.1.0"},
        {"v3.1.0", "3.1.0"},
        {"  V3.1.0\n", "3.1.0"},
        {"vv3.1.0", "3.1.0"},
        {"vV3.1.0-rc.1+build.05", "3.1.0-rc.1+build.05"},
        {"0.0.0", "0.0.0"},
        {"18446744073709551615.0.0", "18446744073709551615.0.0"},
        {"3.1.0-beta-2.x-y", "3.1.0-beta-2.x-y"},
        {"3.0.2+001", "3.0.2+001"},
        {"18446744073709551616.0.0", nullptr},
        {"3.1", nullptr},
        {"release-3.1", nullptr},
        {"3.1.0.4", nullptr},
        {"03.1.0", nullptr},
        {"3.1.0-01", nullptr},
        {"3.1.0-", nullptr},
        {"3.1.0+", nullptr},
        {"3.1.0-rc..1", nullptr},
        {"3.1.0-rc_1", nullptr},
        {"3. 1.0", nullptr},
        {"x3.1.0", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto version = parse_release_version(c.text);
        if (c.canonical == nullptr) {
            EXPECT_FALSE(version) << c.text;
        } else {
            ASSERT_TRUE(version) << c.text;
            EXPECT_EQ(version_text(*version), c.canonical);
        }
    }
}

TEST(ReleaseVersion, OrderRanksPreReleasesBelowAndBuildMetadataAbove) {
    // Each text is strictly older than the next.
    const char* ascending[] = {
        "3.0.2-alpha",  "3.0.2-alpha.1", "3.0.2-alpha.beta", "3.0.2-beta",
        "3.0.2-beta.2", "3.0.2-beta.11", "3.0.2-rc.1",       "3.0.2",
        "3.0.2+1",      "3.0.2+01",      "3.0.2+2",          "3.0.2+10",
        "3.0.2+10.a",   "3.0.2+a",       "3.0.10",           "3.1.0-beta.1",
        "3.1.0",        "10.0.0",
    };
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
        const auto older = parse_semantic_version(ascending[i]);
        const auto newer = parse_semantic_version(ascending[i + 1]);
        ASSERT_TRUE(older && newer) << ascending[i] << " / " << ascending[i + 1];
        EXPECT_TRUE(compare_release_versions(*older, *newer) < 0)
            << ascending[i] << " < " << ascending[i + 1];
        EXPECT_TRUE(compare_release_versions(*newer, *older) > 0);
    }
    const auto a = parse_semantic_version("3.1.0+5");
    EXPECT_TRUE(compare_release_versions(*a, *a) == 0);
    // Equality takes build metadata into account, in step with the ordering.
    EXPECT_FALSE(*parse_semantic_version("3.1.0") == *parse_semantic_version("3.1.0+5"));
}

}  // namespace
}  // namespace tovrin::updater
