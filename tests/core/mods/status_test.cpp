// The shared rules (built-in ids, versions, disabledMods) and the status passes over a mod list.
#include "core/mods/status.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tovrin::mods {
namespace {

using Strings = std::vector<std::string>;

// Small rules are checked first, each on its own: built-in ids, version comparison, disabledMods
// entries and the paths of other copies. The StatusTest fixture then builds a mod list with add,
// runs work_out_mod_status over it in place and reads the outcome from the same vector by index.
// Those tests pin which problem wins when a mod has several, and the exact messages that result.
TEST(BuiltinIds, WholeIdsIgnoringAsciiCase) {
    for (const char* id : {"VSSurvivalMod", "vsessentials", "VSCREATIVEMOD"})
        EXPECT_TRUE(is_builtin_game_mod_id(id)) << id;
    // The whole id has to match, without trimming. "game" is built in as a dependency but is not
    // the id of a built-in mod, so the two functions must not be merged.
    for (const char* id : {" VSSurvivalMod", "VSSurvivalMod2", "game"})
        EXPECT_FALSE(is_builtin_game_mod_id(id)) << id;
    for (const char* id : {"game", "Creative", "SURVIVAL"})
        EXPECT_TRUE(is_builtin_dependency_id(id)) << id;
    EXPECT_FALSE(is_builtin_dependency_id("game "));
}

TEST(VersionSatisfies, Table) {
    struct Case {
        const char* required;
        std::optional<std::string> installed;
        bool met;
    };
    // Parts compare as numbers, so 1.10.0 meets 1.2 because 10 is above 2, and a part left out
    // counts as zero, so 1.2 meets 1.2.0. An unreadable requirement such as "latest" is met even
    // with no version installed, while a readable one is not met by "beta" or by nothing.
    const std::vector<Case> cases = {
        {"1.2", "1.10.0", true},        {"1.2", "1.2", true},         {"1.2.0", "1.2", true},
        {"1.20.0", "1.3", false},       {"1.0", std::nullopt, false}, {"1.0", "beta", false},
        {"*", std::nullopt, true},      {" * ", "1.0", true},         {"", std::nullopt, true},
        {"latest", std::nullopt, true}, {"v2.0-rc", "2.0.0", true},   {"2.0", "1.99.99", false},
        {"99999999999", "1.0", true},   // a requirement that does not read as numbers is met
        {"1.0", "99999999999", false},  // an installed version that does not read is not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.required) + " by " + c.installed.value_or("(none)"));
        EXPECT_EQ(version_satisfies(c.required, c.installed), c.met);
    }
}

TEST(IsModDisabled, Entries) {
    // Two forms of entry: id@version switches off that version alone, a plain id switches off
    // every version, even an unknown one.
    const Strings entries = {"CarryOn@1.0.0", "plainid", " spaced"};
    EXPECT_TRUE(is_mod_disabled(entries, "carryon", "1.0.0"));
    EXPECT_TRUE(is_mod_disabled(entries, " carryon ", " 1.0.0 "));  // id and version trimmed
    EXPECT_FALSE(is_mod_disabled(entries, "carryon", "1.0.1"));
    // Without a version the mod cannot match an entry that names one.
    EXPECT_FALSE(is_mod_disabled(entries, "carryon", std::nullopt));
    EXPECT_TRUE(is_mod_disabled(entries, "PlainId", "7.0"));
    EXPECT_TRUE(is_mod_disabled(entries, "plainid", std::nullopt));
    EXPECT_FALSE(is_mod_disabled(entries, "spaced", std::nullopt));  // entries are not trimmed
    EXPECT_FALSE(is_mod_disabled({""}, "  ", std::nullopt));
}

TEST(OtherCopies, LeavesOutTheOwnPath) {
    // Every occurrence of the own path is dropped, not just the first, and the others keep their
    // order.
    EXPECT_EQ(other_copies({"/a", "/b", "/a", "/c"}, "/a"), (Strings{"/b", "/c"}));
    // Paths are compared with case, unlike mod ids.
    EXPECT_EQ(other_copies({"/a", "/A"}, "/a"), (Strings{"/A"}));
}

// A small mod list builder: one mod per call, in list order.
class StatusTest : public ::testing::Test {
protected:
    // The reference returned points into the vector, and the next add may move its elements. Use
    // it at once, as in add("x").error = "...", and read results through mods[i].
    InstalledMod& add(const std::string& id, std::optional<std::string> version = "1.0",
                      std::vector<Dependency> dependencies = {}) {
        InstalledMod mod;
        // The index makes the path unique, so copies with the same id can be told apart in the
        // duplicates lists.
        mod.key = mod.sourcePath = "/Mods/" + std::to_string(mods.size()) + "-" + id;
        mod.modId = id;
        mod.name = id;
        mod.version = std::move(version);
        mod.dependencies = std::move(dependencies);
        mods.push_back(mod);
        return mods.back();
    }
    void run(const Strings& disabled = {}) { work_out_mod_status(mods, disabled); }

    std::vector<InstalledMod> mods;
};

// The texts the page shows, as the player reads them.
const std::string kDuplicate = "Unable to load mod. Check log files.";
// Shared by dependencies that could not be read and those the player switched off.
const std::string kBrokenDependency =
    "Unable to load mod. A dependency has an error. Make sure they all load correctly.";

TEST_F(StatusTest, DuplicatesFirstReadableCopyLoads) {
    // The first copy has a read error, so the second, whose id differs only in case, is the one
    // that loads. The losing copy gets a loadError beside its own error, and each copy lists the
    // other.
    add("dup").error = "Missing modinfo.json";
    add("DUP");
    add("other");
    run();
    EXPECT_EQ(mods[0].loadError, kDuplicate);
    EXPECT_EQ(mods[0].duplicates, Strings{mods[1].sourcePath});
    EXPECT_EQ(mods[1].loadError, std::nullopt);
    EXPECT_EQ(mods[1].duplicates, Strings{mods[0].sourcePath});
    EXPECT_TRUE(mods[2].duplicates.empty());

    mods.clear();
    for (int i = 0; i < 3; ++i) add("tri");
    run();
    EXPECT_EQ(mods[0].loadError, std::nullopt);
    EXPECT_EQ(mods[1].loadError, kDuplicate);
    EXPECT_EQ(mods[2].loadError, kDuplicate);
    // A losing copy lists all the others, the one that loads included, in list order.
    EXPECT_EQ(mods[1].duplicates, (Strings{mods[0].sourcePath, mods[2].sourcePath}));

    mods.clear();
    add("bad").error = "one";
    add("bad").error = "two";
    run();
    EXPECT_EQ(mods[0].loadError, std::nullopt);  // all broken: the first is the one that loads
    EXPECT_EQ(mods[1].loadError, kDuplicate);

    // A losing copy that also lacks a dependency keeps its duplicate error; the loading copy
    // reports the missing dependency.
    mods.clear();
    add("twin", "1.0", {{"absent", ""}});
    add("twin", "1.0", {{"absent", ""}});
    run();
    EXPECT_EQ(mods[0].loadError, "Unable to load mod. Requires dependency absent");
    EXPECT_EQ(mods[1].loadError, kDuplicate);
    EXPECT_TRUE(mods[1].missingDependencies.empty());
    EXPECT_EQ(mods[1].duplicates, Strings{mods[0].sourcePath});
}

TEST_F(StatusTest, MissingAndTooOldDependencies) {
    add("lib", "1.0");
    add("one", "1.0", {{"foo", "2.0"}});
    // Four dependencies, two of them unmet: lib 1.0 meets 0.5, and GAME is built in whatever
    // version is asked for. The message leaves out "*" and trims " 1.0 " to v1.0, while
    // missingDependencies keeps both as they were written.
    add("two", "1.0", {{"foo", "*"}, {"bar", " 1.0 "}, {"lib", "0.5"}, {"GAME", "9.9"}});
    // An installed but too old lib is reported just like a missing one, with the version needed.
    add("old", "1.0", {{"lib", "1.1"}});
    add("chain", "1.0", {{"one", ""}});  // "one" misses something, but is not broken
    run();
    EXPECT_EQ(mods[0].loadError, std::nullopt);
    EXPECT_EQ(mods[1].loadError, "Unable to load mod. Requires dependency foo v2.0");
    EXPECT_EQ(mods[1].missingDependencies, (std::vector<Dependency>{{"foo", "2.0"}}));
    EXPECT_EQ(mods[2].loadError, "Unable to load mod. Requires dependencies foo, bar v1.0");
    EXPECT_EQ(mods[2].missingDependencies,
              (std::vector<Dependency>{{"foo", "*"}, {"bar", " 1.0 "}}));
    EXPECT_EQ(mods[3].loadError, "Unable to load mod. Requires dependency lib v1.1");
    EXPECT_EQ(mods[4].loadError, std::nullopt);
    EXPECT_FALSE(mods[4].dependencyHasErrors);
}

TEST_F(StatusTest, BrokenOrSwitchedOffDependencies) {
    add("broken").error = "Invalid modinfo.json: expected an object";
    add("off", "1.0");
    // Has both a missing and a broken dependency. The broken one decides the message, and the
    // missing one is then not listed at all.
    add("needs-broken", "1.0", {{"missing", ""}, {"Broken", ""}});
    // off 1.0 meets the required version, so only its being switched off can cause the error.
    add("needs-off", "1.0", {{"off", "1.0"}});
    add("skipped", "1.0", {{"missing", ""}}).error = "read error";
    run({"off@1.0"});
    for (int i : {2, 3}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(mods[i].dependencyHasErrors);
        EXPECT_EQ(mods[i].loadError, kBrokenDependency);
        EXPECT_TRUE(mods[i].missingDependencies.empty());
    }
    EXPECT_EQ(mods[4].loadError, std::nullopt);  // a mod with a read error is not checked
}

TEST_F(StatusTest, StartsFromScratch) {
    // This reference stays valid because nothing is added after it.
    InstalledMod& mod = add("fresh");
    mod.loadError = "stale";
    mod.duplicates = {"stale"};
    mod.missingDependencies = {{"stale", ""}};
    mod.dependencyHasErrors = true;
    // Stale results must be cleared even when no rule applies to the mod, so that running the
    // passes again on the same list does not pile up old errors.
    run();
    EXPECT_EQ(mods[0].loadError, std::nullopt);
    EXPECT_TRUE(mods[0].duplicates.empty());
    EXPECT_TRUE(mods[0].missingDependencies.empty());
    EXPECT_FALSE(mods[0].dependencyHasErrors);
}

}  // namespace
}  // namespace tovrin::mods
