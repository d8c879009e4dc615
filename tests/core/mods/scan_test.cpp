// A whole scan over a fake data folder: clientsettings.json, a client log, a game folder, zip and
// folder mods, built-in mods, icons and the zip scan cache.
#include "core/mods/scan.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/clientsettings/client_settings.h"
#include "core/mods/icon_key.h"
#include "core/mods/zip_scan_cache.h"
#include "support/temp_dir.h"
#include "zip_builder.h"

namespace tovrin::mods {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using testing::write_mod_zip;
using testing::write_zip;
using tovrin::testing::TempDir;

// Each test gets a fresh temporary folder that SetUp fills with settings, a client log and mods of
// several kinds, then runs the real scan over it and checks the resulting list, icons and
// statuses. The scan helper reads the settings again on every call, so a test can change files
// between two scans and compare. The zip scan cache is reached through a global function and not
// through the fixture, which is why one test looks into it directly. The last test uses no fixture
// and scans a data folder without mods.
class ScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("data/clientsettings.json",
                  R"({"stringListSettings": {"disabledMods": ["OffMod@1.0"], "modPaths": []}})");
        // The log is the only place that names the extra folder, so finding a-copy.zip proves that
        // the log was read.
        dir.write("data/Logs/client-main.txt",
                  "[h] Will search the following paths for mods:\n[h] " + (dir / "extra").string() +
                      "\n");
        write_zip(dir / "data/Mods/a.zip",
                  {{"modinfo.json", R"({"modid": "a", "version": "1.0"})"}, {"modicon.png", "A"}});
        dir.write("data/Mods/b/modinfo.json",
                  R"({"modid": "b", "version": "1.0", "dependencies": {"a": "1.0", "game": ""}})");
        dir.write("data/Mods/b/modicon.png", "B");
        write_mod_zip(dir / "data/Mods/offmod.zip", R"({"modid": "offmod", "version": "1.0"})");
        write_mod_zip(dir / "data/Mods/needsoff.zip",
                      R"({"modid": "needsoff", "dependencies": {"OFFMOD": "*"}})");
        // A built-in game id, so this zip must be missing from the list. The next one has a
        // leading space in its id, which makes it an ordinary mod that is listed.
        write_mod_zip(dir / "data/Mods/survival.zip", R"({"modid": "vssurvivalmod"})");
        write_mod_zip(dir / "data/Mods/spaced.zip", R"({"modid": " VSEssentials"})");
        dir.write("data/Mods/Tool.cs", "class Tool {}");
        dir.write("data/Mods/readme.txt", "not a mod");
        // The same id as a.zip but for case. The extra folder comes after data/Mods, so this is
        // the copy that loses.
        write_mod_zip(dir / "extra/a-copy.zip", R"({"modid": "A"})");
        // Must not show up, since the game folder's own Mods is not among the search paths.
        write_mod_zip(dir / "game/Mods/gamemod.zip", R"({"modid": "gamemod"})");
    }

    ModScan scan() {
        auto settings = read_client_settings(dir / "data");
        // An EXPECT, since ASSERT macros return without a value and do not compile in a function
        // that returns one.
        EXPECT_TRUE(settings.ok());
        return scan_installed_mods(*settings, dir / "game");
    }

    static Strings ids(const ModScan& scan) {
        Strings out;
        for (const auto& mod : scan.mods) out.push_back(mod.modId);
        return out;
    }

    // Compares ids exactly, so "a" and "A" are different mods here. The result refers into the
    // scan passed in, which must outlive it, so do not pass a temporary. An unknown id records a
    // failure and falls back to the first mod, which needs a list that is not empty.
    static const InstalledMod& mod(const ModScan& scan, const std::string& id) {
        for (const auto& m : scan.mods) {
            if (m.modId == id) return m;
        }
        ADD_FAILURE() << "no mod " << id;
        return scan.mods.front();
    }

    TempDir dir;
};

TEST_F(ScanTest, ListsTheModsTheGameWouldLoad) {
    const ModScan result = scan();
    // ModsByServer is expected although SetUp never creates it: a search path need not exist.
    EXPECT_EQ(result.search_paths,
              (std::vector<fs::path>{dir / "data/Mods", dir / "data/ModsByServer", dir / "extra"}));
    // Candidate order: each folder sorted by lower-cased name; built-in game mods left out.
    EXPECT_EQ(ids(result), (Strings{"a", "b", "needsoff", "offmod", " VSEssentials", "tool", "A"}));

    EXPECT_TRUE(mod(result, "a").isActive);
    EXPECT_FALSE(mod(result, "offmod").isActive);
    EXPECT_EQ(mod(result, "b").loadError, std::nullopt);
    // The dependency OFFMOD is present and "*" accepts its version, but it is switched off, so it
    // counts as a dependency with an error and not as a missing one.
    EXPECT_EQ(mod(result, "needsoff").loadError,
              "Unable to load mod. A dependency has an error. Make sure they all load correctly.");
    EXPECT_EQ(mod(result, "tool").error, "Metadata unavailable for code-only mods.");
    EXPECT_EQ(mod(result, "A").loadError, "Unable to load mod. Check log files.");
    EXPECT_EQ(mod(result, "a").duplicates, Strings{(dir / "extra/a-copy.zip").string()});
}

// A name that is not UTF-8 and the name its bytes would read as are two mods with two keys.
TEST_F(ScanTest, NamesThatAreNotUtf8AreListedApart) {
    dir.write("data/Mods/Tool\xFF.cs", "raw");
    dir.write("data/Mods/Tool\uFFFD.cs", "replaced");
    Strings keys;
    // Looping over the member directly keeps the temporary ModScan alive for the whole loop.
    for (const auto& m : scan().mods) {
        if (m.fileName == "Tool\uFFFD.cs") keys.push_back(m.key);
    }
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_NE(keys[0], keys[1]);
}

TEST_F(ScanTest, IconsAreKeyedBySourcePath) {
    const ModScan first = scan();
    const InstalledMod& a = mod(first, "a");
    const InstalledMod& b = mod(first, "b");
    // Both keys are dereferenced below, so the test has to stop here if one is unset.
    ASSERT_TRUE(a.iconKey && b.iconKey);
    EXPECT_NE(*a.iconKey, *b.iconKey);
    EXPECT_EQ(*a.iconKey, icon_key(a.sourcePath));
    EXPECT_EQ(first.icons.size(), 2u);
    EXPECT_EQ(first.icons.at(*a.iconKey), IconBytes{'A'});
    EXPECT_EQ(first.icons.at(*b.iconKey), IconBytes{'B'});
    EXPECT_EQ(mod(first, "offmod").iconKey, std::nullopt);

    const ModScan second = scan();  // from the zip scan cache this time
    EXPECT_EQ(mod(second, "a").iconKey, a.iconKey);
    EXPECT_EQ(second.icons, first.icons);
    // A cached scan must equal a fresh one in every compared field, statuses included.
    EXPECT_EQ(second.mods, first.mods);
}

TEST_F(ScanTest, ZipCacheFollowsTheCandidates) {
    const fs::path copy = dir / "extra/a-copy.zip";
    scan();
    // The cache handle is a temporary that ends with this statement, so it is not held while the
    // next scan runs.
    EXPECT_TRUE(lock_zip_scan_cache()->contains(copy));
    fs::remove(copy);
    const ModScan after = scan();
    EXPECT_FALSE(lock_zip_scan_cache()->contains(copy));
    // With the copy gone, "a" is the only mod of its id and its list of duplicates must be empty
    // again.
    EXPECT_EQ(mod(after, "a").duplicates, Strings{});
    EXPECT_EQ(mod(after, "a").loadError, std::nullopt);
}

TEST(Scan, InstallationWithoutMods) {
    const TempDir dir;
    // Only the bare folder is made: reading the settings must succeed without a
    // clientsettings.json.
    fs::create_directories(dir / "data");
    auto settings = read_client_settings(dir / "data");
    ASSERT_TRUE(settings.ok());
    const ModScan result = scan_installed_mods(*settings, std::nullopt);
    EXPECT_TRUE(result.mods.empty());
    EXPECT_TRUE(result.icons.empty());
    EXPECT_EQ(result.search_paths,
              (std::vector<fs::path>{dir / "data/Mods", dir / "data/ModsByServer"}));
}

}  // namespace
}  // namespace tovrin::mods
