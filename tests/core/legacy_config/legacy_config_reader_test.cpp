// Reading the previous major version's "TovrinConfiguration.json".
#include <gtest/gtest.h>

#include "core/legacy_config/legacy_config.h"
#include "core/legacy_config/legacy_palette.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using Texts = std::vector<std::string>;
using TextMap = std::map<std::string, std::string>;

// Sends the text through a real file, so the tests cover decoding and parsing as well as the
// values. When the read fails or finds no configuration, the test is marked as failed and an empty
// LegacyConfig is returned, so the caller's checks can go on without touching a missing value.
LegacyConfig read_text(std::string_view text) {
    TempDir dir;
    dir.write("TovrinConfiguration.json", text);
    auto read = read_legacy_config(dir.path());
    EXPECT_TRUE(read.ok()) << read.error().text();
    EXPECT_TRUE(read.ok() && read->has_value());
    return read.ok() && read->has_value() ? **read : LegacyConfig{};
}

// A missing file is a success without a value, which callers can tell from an error. A missing
// folder counts the same.
TEST(ReadLegacyConfig, MissingFileIsNoConfiguration) {
    TempDir dir;
    auto read = read_legacy_config(dir.path());
    ASSERT_TRUE(read.ok());
    EXPECT_FALSE(read->has_value());
    EXPECT_FALSE(read_legacy_config(dir / "no" / "folder").value().has_value());
}

TEST(ReadLegacyConfig, UnreadableAndUnparsableFilesAreErrorsNamingTheFile) {
    TempDir dir;
    // The byte FF never occurs in UTF-8, so the file is refused as unreadable before its JSON is
    // looked at.
    const fs::path file = dir.write("TovrinConfiguration.json", "{\"colorTheme\": \"\xFF\"}");
    auto not_utf8 = read_legacy_config(dir.path());
    ASSERT_FALSE(not_utf8.ok());
    // rfind with position 0 tests for a prefix: the kind of error and the path are fixed, and the
    // detail after them is left open.
    EXPECT_EQ(not_utf8.error().text().rfind("I/O error at " + file.string() + ": ", 0), 0u);

    dir.write("TovrinConfiguration.json", "{\"colorTheme\": ");
    auto broken = read_legacy_config(dir.path());
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.error().text().rfind("Could not parse " + file.string() + ": ", 0), 0u);
}

TEST(ReadLegacyConfig, LooseJsonWithMarksCommentsAndTrailingCommasIsRead) {
    // Two byte-order marks in a row are skipped, and a bare key and single-quoted text are
    // accepted besides the comment and the trailing comma.
    const LegacyConfig config = read_text(
        "\xEF\xBB\xBF\xEF\xBB\xBF{\n  // chosen in the old manager\n  activeGameProfile: "
        "'Modded',\n"
        "  \"disableInternetAccess\": true,\n}");
    EXPECT_EQ(config.active_profile, "Modded");
    EXPECT_EQ(config.disable_internet_access, true);
}

TEST(ReadLegacyConfig, NotAnObjectGivesOnlyTheDefaultProfile) {
    // Valid JSON of another kind is no error: it reads like an object without members.
    EXPECT_EQ(read_text("[1, 2]"), LegacyConfig{});
    EXPECT_EQ(read_text("\"text\""), LegacyConfig{});
}

TEST(ReadLegacyConfig, ActiveProfileIsMatchedExactlyThenIgnoringCaseThenDefault) {
    // "Other" is a number where an object belongs. It still counts as a profile, just one without
    // values.
    const char* profiles = R"("gameProfiles": {
        "Default": {"gameDirectory": "/g/default", "dataDirectory": " /d/default "},
        "Modded": {"gameDirectory": "/g/modded", "customShortcutPath": "/s.sh"},
        "Other": 5})";

    // Without activeGameProfile the name is "Default", and that profile's own folders are used,
    // with the spaces around " /d/default " removed.
    const LegacyConfig missing = read_text(std::string("{") + profiles + "}");
    EXPECT_EQ(missing.active_profile, "Default");
    EXPECT_EQ(missing.game_directory, fs::path("/g/default"));
    EXPECT_EQ(missing.data_directory, fs::path("/d/default"));

    const LegacyConfig folded =
        read_text(std::string(R"({"activeGameProfile": " modded ", )") + profiles + "}");
    // The name keeps the spelling of activeGameProfile, only trimmed: " modded " finds the profile
    // "Modded" but is stored as "modded".
    EXPECT_EQ(folded.active_profile, "modded");
    EXPECT_EQ(folded.game_directory, fs::path("/g/modded"));
    // Neither the profile nor the top level has a data folder. The one of "Default" is not
    // borrowed once another profile matches.
    EXPECT_EQ(folded.data_directory, std::nullopt);
    EXPECT_EQ(folded.custom_shortcut_path, fs::path("/s.sh"));
    // The profile that matched by name is left out, even though its spelling differs.
    ASSERT_EQ(folded.other_profiles.size(), 2u);
    EXPECT_EQ(folded.other_profiles[0], (Profile{"Default", "/g/default", "/d/default", {}, {}}));
    EXPECT_EQ(folded.other_profiles[1], (Profile{"Other", {}, {}, {}, {}}));

    // A name that matches nothing: "Default" supplies the folders and is still another profile.
    const LegacyConfig ghost =
        read_text(std::string(R"({"activeGameProfile": "Ghost", )") + profiles + "}");
    EXPECT_EQ(ghost.active_profile, "Ghost");
    EXPECT_EQ(ghost.game_directory, fs::path("/g/default"));
    // No profile matched by name, so none is left out.
    ASSERT_EQ(ghost.other_profiles.size(), 3u);
    EXPECT_EQ(ghost.other_profiles[0].name, "Default");
}

TEST(ReadLegacyConfig, ProfileValuesFallBackToTheTopLevel) {
    // Each value falls back by itself. P's blank game folder, its empty skippedModVersions and its
    // numeric version 1.21 count as absent, so the top level supplies them. Its data folder and
    // exclusions are usable and replace the top level's.
    const LegacyConfig config = read_text(R"({
        "activeGameProfile": "P",
        "gameDirectory": "/top/game", "dataDirectory": "/top/data",
        "targetGameVersionOverride": "__target_latest__",
        "skippedModVersions": {"Top": "1.0"},
        "bulkUpdateModExclusions": {"TopMod": true},
        "gameProfiles": {"P": {"gameDirectory": "   ", "dataDirectory": "/p/data",
                               "skippedModVersions": {}, "bulkUpdateModExclusions": {"Own": true},
                               "targetGameVersionOverride": 1.21},
                         "Q": {"targetGameVersionOverride": "__target_latest__"}}})");
    EXPECT_EQ(config.game_directory, fs::path("/top/game"));
    EXPECT_EQ(config.data_directory, fs::path("/p/data"));
    // The marker "__target_latest__" is stored as "latest", both here and in the other profiles.
    EXPECT_EQ(config.target_game_version, "latest");
    EXPECT_EQ(config.skipped_mod_versions, (TextMap{{"top", "1.0"}}));
    // Only P's own entry is there: the two lists are not merged, so "topmod" is missing.
    EXPECT_EQ(config.bulk_update_exclusions, (Texts{"own"}));
    ASSERT_EQ(config.other_profiles.size(), 1u);
    EXPECT_EQ(config.other_profiles[0].target_game_version, "latest");
}

TEST(ReadLegacyConfig, ValuesOfTheWrongTypeOrBlankAreAbsent) {
    const LegacyConfig config = read_text(R"({
        "activeGameProfile": "  ", "requireExactVsVersionMatch": "true",
        "disableInternetAccess": 1, "cacheAllVersionsLocally": false,
        "automaticDataBackupsEnabled": null, "maximumDataBackups": -3,
        "customDataBackupLocation": " ", "colorTheme": 7, "gameProfiles": []})");
    // One value in the text is usable, the false for the cache. The rest must equal an untouched
    // LegacyConfig: "true" as text and 1 are not taken as booleans, and -3 is not taken as a
    // count.
    LegacyConfig expected;
    expected.cache_all_versions_locally = false;
    EXPECT_EQ(config, expected);
    // A number written with a fraction is refused even when it is whole, as 2.0 is.
    EXPECT_EQ(read_text(R"({"maximumDataBackups": 2.0})").maximum_data_backups, std::nullopt);
    EXPECT_EQ(read_text(R"({"maximumDataBackups": 12})").maximum_data_backups, 12u);
    // Too large a count is not dropped but held at the highest 32-bit unsigned value, 2^32 - 1.
    EXPECT_EQ(read_text(R"({"maximumDataBackups": 99999999999})").maximum_data_backups,
              4294967295u);
}

TEST(ReadLegacyConfig, SkippedVersionsAndExclusionsAreCleanedIds) {
    const LegacyConfig config = read_text(R"({
        "skippedModVersions": {" CarryOn ": " 1.2 ", "blank": " ", " ": "1", "num": 3,
                               "carryon": "1.3", "Zeta": "2"},
        "bulkUpdateModExclusions": {" B ": true, "off": false, "text": "true", "A": true,
                                    "  ": true}})");
    // Ids are trimmed and put in lower case before they are stored, so " CarryOn " and "carryon"
    // meet in one entry and the later version, 1.3, wins. Blank ids, blank versions and the number
    // 3 are dropped.
    EXPECT_EQ(config.skipped_mod_versions, (TextMap{{"carryon", "1.3"}, {"zeta", "2"}}));
    // Only a real true excludes a mod, not the text "true". The list keeps the order in which the
    // entries are met, so "b" comes before "a".
    EXPECT_EQ(config.bulk_update_exclusions, (Texts{"b", "a"}));
}

TEST(ReadLegacyConfig, ThemeIsOneOfTheFourNames) {
    // An unknown name such as "neon" becomes "darkVs", but a blank one gives no theme at all,
    // which the import can tell from a choice.
    const std::pair<const char*, std::optional<std::string>> themes[] = {
        {R"(" Dark ")", "dark"},   {R"("LIGHT")", "light"}, {R"("Custom")", "custom"},
        {R"("darkVs")", "darkVs"}, {R"("neon")", "darkVs"}, {R"("  ")", std::nullopt}};
    for (const auto& [text, theme] : themes) {
        EXPECT_EQ(read_text(std::string(R"({"colorTheme": )") + text + "}").theme, theme) << text;
    }
}

TEST(ReadLegacyConfig, PaletteComesFromTheCustomPaletteOnlyForTheCustomTheme) {
    // "Window.BackgroundColor" and "window.backgroundColor" both become --window-background-color,
    // and the later one replaces the first. Entries with five digits, with letters beyond F or
    // without text are left out, and the others still count.
    const char* palettes =
        R"("themePalette": {"Window.BackgroundColor": "#FF112233", "Accent2Light": "112233",
                            "Bad": "#12345", "Worse": "GG1122", "NotText": 5,
                            "window.backgroundColor": "80112233"},
           "customThemePalette": {"Text": " ##AbCdEf "})";
    const LegacyConfig dark = read_text(std::string(R"({"colorTheme": "dark", )") + palettes + "}");
    EXPECT_EQ(dark.palette, (TextMap{{"--accent2-light", "#112233"},
                                     {"--window-background-color", "rgba(17, 34, 51, 0.502)"}}));
    const LegacyConfig custom =
        read_text(std::string(R"({"colorTheme": "custom", )") + palettes + "}");
    // The spaces and both number signs are removed and the digits put in lower case. Nothing from
    // themePalette is mixed in.
    EXPECT_EQ(custom.palette, (TextMap{{"--text", "#abcdef"}}));
    // The custom palette that is there but not an object counts as missing: no palette.
    EXPECT_TRUE(read_text(R"({"colorTheme": "custom", "customThemePalette": [],
                              "themePalette": {"A": "112233"}})")
                    .palette.empty());
}

TEST(LegacyPaletteColour, HexadecimalFormsOnly) {
    // Eight digits start with the alpha value, six have none. Alpha FF gives the short form. Any
    // other is divided by 255 and written with three decimals: 80 is 128 / 255 = 0.502, and fe is
    // 254 / 255 = 0.996. A space after the number sign or a seventh digit makes the text invalid.
    const std::pair<const char*, std::optional<std::string>> colours[] = {
        {"#FF112233", "#112233"},
        {"112233", "#112233"},
        {"80112233", "rgba(17, 34, 51, 0.502)"},
        {"00FFFFFF", "rgba(255, 255, 255, 0.000)"},
        {"fe000000", "rgba(0, 0, 0, 0.996)"},
        {"ffABCDEF", "#abcdef"},
        {"#12345", std::nullopt},
        {"GG1122", std::nullopt},
        {"# 112233", std::nullopt},
        {"1122334", std::nullopt},
        {"", std::nullopt}};
    for (const auto& [text, css] : colours) EXPECT_EQ(legacy_palette_colour(text), css) << text;
}

TEST(LegacyPaletteName, DotsAndCapitalsBecomeDashes) {
    // A capital gets a dash before it only after a small ASCII letter or a digit: "Accent2Light"
    // is split at the L, but "ABCd" is not split. In "a.Bc" the dot already gives the dash, so no
    // second one is added. The space in " Odd Key" stays, and the L after the two bytes of the
    // accented letter gets no dash.
    const std::pair<const char*, const char*> names[] = {
        {"Window.BackgroundColor", "--window-background-color"},
        {"Accent2Light", "--accent2-light"},
        {"ABCd", "--abcd"},
        {"a.Bc", "--a-bc"},
        {" Odd Key", "-- odd key"},
        {"..", "----"},
        {"\xC3\xA9Light", "--\xC3\xA9light"}};
    for (const auto& [key, name] : names) EXPECT_EQ(legacy_palette_name(key), name) << key;
}

}  // namespace
}  // namespace tovrin
