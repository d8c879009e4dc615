/*
 * Feeds choose_newest_release with release lists and a running version, and compares the index of
 * the release it picks. The tag, the two flags and the running version decide the outcome
 * together, so each table row varies them to isolate one rule.
 */
#include "core/updater/release_choice.h"

#include <gtest/gtest.h>

namespace tovrin::updater {
namespace {

// The other members keep their defaults, since these cases turn on the tag and the two flags
// alone.
GhRelease release(std::string tag, bool prerelease = false, bool draft = false) {
    GhRelease r;
    r.tag_name = std::move(tag);
    r.prerelease = prerelease;
    r.draft = draft;
    return r;
}

// The chosen release's index in the list, or -1 when none is eligible.
int chosen(const std::vector<GhRelease>& releases, const char* running) {
    // The running version has to be valid, because the parsed result is dereferenced without a
    // test.
    const auto choice = choose_newest_release(releases, *parse_release_version(running));
    return choice ? static_cast<int>(choice->index) : -1;
}

TEST(ReleaseChoice, EligibilityAndOrder) {
    struct Case {
        const char* name;
        std::vector<GhRelease> releases;
        const char* running;
        int expected;
    };
    // The flag or the tag is enough to mark a pre-release, and both kinds are open only to a
    // running pre-release. From 3.1.0-beta.1 the full v3.1.0 still beats beta.3, hence index 1.
    const Case cases[] = {
        {"empty list", {}, "3.0.2", -1},
        {"flagged pre-release passed over", {release("v3.1.0", true)}, "3.0.2", -1},
        {"unflagged pre-release tag passed over", {release("v3.1.0-beta.1")}, "3.0.2", -1},
        {"draft always passed over", {release("v3.1.0", false, true)}, "3.1.0-beta.1", -1},
        {"running pre-release takes newer pre-releases and the release",
         {release("v3.1.0-beta.2", true), release("v3.1.0"), release("v3.1.0-beta.3")},
         "3.1.0-beta.1",
         1},
        {"running pre-release takes a newer flagged one",
         {release("v3.1.0-beta.2", true)},
         "3.1.0-beta.1",
         0},
        {"tags that are not versions", {release("release-3.1"), release("3.1")}, "3.0.2", -1},
        {"white space, capital V and vv read as versions",
         {release(" V3.1.0 "), release("vv3.2.0")},
         "3.0.2",
         1},
        {"build metadata counts as newer", {release("v3.0.2+1")}, "3.0.2", 0},
        {"same version is not newer", {release("v3.0.2"), release("3.0.1")}, "3.0.2", -1},
        {"equal versions: the later one wins",
         {release("v3.2.0"), release("v3.1.0"), release("3.2.0")},
         "3.0.2",
         2},
    };
    for (const auto& c : cases) EXPECT_EQ(chosen(c.releases, c.running), c.expected) << c.name;
}

}  // namespace
}  // namespace tovrin::updater
