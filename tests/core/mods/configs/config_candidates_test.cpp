/*
 * Builds ModConfig trees in a temporary folder and checks which files are offered as configs and
 * which installed mod each is matched to. The scan takes the data folder, the installed mods and
 * the legacy records. A record for a file is tried first, then the file and folder names are
 * compared with mod ids and names in cleaned-up form. The tests read that result through the
 * candidates' paths, sizes and mod ids, and check the reader of the legacy records separately.
 */
#include "core/mods/configs/config_candidates.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tovrin::mods {
namespace {

namespace fs = std::filesystem;

// Sets the id and the name and leaves the other fields at their defaults, so a match in these
// tests can rest on those two alone.
InstalledMod installed_mod(std::string id, std::string name) {
    InstalledMod mod;
    mod.modId = std::move(id);
    mod.name = std::move(name);
    return mod;
}

// Keeps the order of the candidates, so comparing its result with a list checks the sorting as
// well as the selection.
std::vector<std::string> paths_of(const std::vector<ConfigCandidate>& candidates) {
    std::vector<std::string> paths;
    for (const ConfigCandidate& c : candidates) paths.push_back(c.relativePath);
    return paths;
}

TEST(KeepAlphanumeric, KeepsLettersAndDigitsLowerCased) {
    EXPECT_EQ(keep_alphanumeric("Better-Ruins 2"), "betterruins2");
    // Letters and digits are judged by Unicode, not ASCII: the Roman numeral stays and is
    // lower-cased like Ü, while the underscore and the space go.
    EXPECT_EQ(keep_alphanumeric("Über_Mod Ⅳ"), "übermodⅳ");
    EXPECT_EQ(keep_alphanumeric("İ"), "i\xCC\x87");  // full lower-casing may lengthen
    EXPECT_EQ(keep_alphanumeric("--"), "");
}

TEST(ListConfigCandidates, ListsConfigFilesTwoFoldersDeepSortedIgnoringCase) {
    testing::TempDir dir;
    // Has to run before the first write, which creates ModConfig.
    EXPECT_TRUE(list_config_candidates(dir.path(), {}, {}).empty());  // no ModConfig

    dir.write("ModConfig/B.json", "{}");
    dir.write("ModConfig/a.json", "{\"x\": 1}");
    dir.write("ModConfig/c/d.json", "{}");
    dir.write("ModConfig/x.JSON", "{}");
    dir.write("ModConfig/x.txt", "{}");
    dir.write("ModConfig/a/b/x.yml", "a: 1");
    // Three folders deep, one more than the scan goes, so it is missing from the expected list, as
    // is x.txt for its extension.
    dir.write("ModConfig/a/b/c/x.yml", "a: 1");
    const auto candidates = list_config_candidates(dir.path(), {}, {});
    EXPECT_EQ(paths_of(candidates),
              (std::vector<std::string>{"a.json", "a/b/x.yml", "B.json", "c/d.json", "x.JSON"}));
    // The text {"x": 1} is 8 bytes long. Index 0 is a.json because the sort ignores case and puts
    // it before B.json.
    EXPECT_EQ(candidates[0].sizeBytes, 8.0);
    EXPECT_EQ(candidates[0].modId, std::nullopt);
}

TEST(ListConfigCandidates, OnlyFilesTheReaderWouldOpenUnderTheirListedName) {
    testing::TempDir dir;
    dir.write("outside/secret.json", "{}");
    dir.write("ModConfig/real/inner.json", "{}");
    dir.write("ModConfig/what?.json", "{}");    // read back as "what_.json"
    dir.write("ModConfig/bad\xFF.json", "{}");  // the page gets U+FFFD back
    // What counts is where a link leads: out.json points outside ModConfig and is dropped, in.json
    // points to a file inside and is listed under its own name.
    std::filesystem::create_symlink(dir / "outside" / "secret.json", dir / "ModConfig/out.json");
    std::filesystem::create_symlink(dir / "ModConfig/real/inner.json", dir / "ModConfig/in.json");
    EXPECT_EQ(paths_of(list_config_candidates(dir.path(), {}, {})),
              (std::vector<std::string>{"in.json", "real/inner.json"}));
}

TEST(ListConfigCandidates, GuessesTheModByNameAndFolder) {
    testing::TempDir dir;
    struct Case {
        const char* file;
        std::vector<InstalledMod> installed;
        std::optional<std::string> mod_id;
    };
    // With several matches the longer one wins: abcdef.json begins with both ab and abc and goes
    // to abc. A file name may also be just the start of a mod's name, but not a very short one:
    // better finds betterruins, bet finds nothing.
    const Case cases[] = {
        {"carryon/config.json", {installed_mod("carryon", "Carry On")}, "carryon"},
        {"abcdef.json", {installed_mod("ab", "ab"), installed_mod("abc", "x")}, "abc"},
        {"better.json", {installed_mod("betterruins", "Better Ruins")}, "betterruins"},
        {"bet.json", {installed_mod("betterruins", "Better Ruins")}, std::nullopt},
        {"expandedfoods.yaml",
         {installed_mod("expanded", "e"), installed_mod("expandedfoods", "Expanded Foods")},
         "expandedfoods"},
        {"BetterRuinsConfig.json", {installed_mod("br", "Better Ruins")}, "br"},  // by the name
        {"same.json", {installed_mod("same", "a"), installed_mod("same", "b")}, "same"},
    };
    for (const Case& c : cases) {
        // Each case needs a ModConfig with its own file alone, or the size check and the index 0
        // below would see files of earlier cases.
        fs::remove_all(dir / "ModConfig");
        dir.write(std::string("ModConfig/") + c.file, "{}");
        const auto candidates = list_config_candidates(dir.path(), c.installed, {});
        ASSERT_EQ(candidates.size(), 1u) << c.file;
        EXPECT_EQ(candidates[0].modId, c.mod_id) << c.file;
    }
    // Ties go to the earlier mod.
    dir.write("ModConfig/same.json", "{}");
    // Both mods share one id, so only the mod's name can show which of the two was chosen.
    const auto tie = list_config_candidates(
        dir.path(), {installed_mod("same", "first"), installed_mod("same", "second")}, {});
    EXPECT_EQ(tie.back().modName, "first");
}

TEST(ListConfigCandidates, ALegacyRecordWinsWhenItsModIsInstalled) {
    testing::TempDir dir;
    dir.write("ModConfig/settings.json", "{}");
    const std::vector<InstalledMod> installed{installed_mod("settingsmod", "Settings"),
                                              installed_mod("Owner", "The Owner")};
    const fs::path file = dir / "ModConfig" / "settings.json";

    // The record's owner matches the installed Owner regardless of case, and the candidate gets
    // the installed spelling. By name alone, settings.json would go to settingsmod.
    auto candidates = list_config_candidates(dir.path(), installed, {{"owner", file}});
    EXPECT_EQ(candidates[0].modId, "Owner");
    EXPECT_EQ(candidates[0].modName, "The Owner");

    // A record naming a mod that is not installed leaves it to the name match.
    candidates = list_config_candidates(dir.path(), installed, {{"gone", file}, {"owner", file}});
    EXPECT_EQ(candidates[0].modId, "settingsmod");
}

TEST(ReadLegacyConfigPaths, ReadsTheRecordsOfThePreviousVersion) {
    testing::TempDir dir;
    EXPECT_TRUE(read_legacy_config_paths(dir.path()).empty());
    // The file starts with a byte order mark, which must not stop the parser. CarryOn comes back
    // lower-cased with folder and file name joined; the entries whose value or directoryPath has
    // the wrong type are skipped without losing the good one.
    dir.write("TovrinModConfigPaths.json",
              "\xEF\xBB\xBF{\"CarryOn\": {\"directoryPath\": \"/d/ModConfig\", \"fileName\": "
              "\"carryon.json\"}, \"bad\": {\"directoryPath\": 1, \"fileName\": \"x\"}, "
              "\"other\": 3}");
    const auto records = read_legacy_config_paths(dir.path());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].modId, "carryon");
    EXPECT_EQ(records[0].path, fs::path("/d/ModConfig/carryon.json"));

    // Valid JSON whose top level is not an object gives no records rather than an error.
    dir.write("TovrinModConfigPaths.json", "[1, 2]");
    EXPECT_TRUE(read_legacy_config_paths(dir.path()).empty());
}

}  // namespace
}  // namespace tovrin::mods
