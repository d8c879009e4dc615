// The settings file on disk: its exact form, loading, saving and their failures.
#include "core/settings/settings_file.h"

#include <chrono>

#include <gtest/gtest.h>

#include "core/core_error.h"
#include "core/settings/settings_json.h"
#include "support/named_pipe.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;

// Compared byte for byte, so it fixes the key order, the indent of two spaces, empty lists and
// maps on one line, and no line break after the last brace. A key added to the settings must be
// added here at the place where it is written.
constexpr std::string_view default_file = R"({
  "schemaVersion": 1,
  "gameDirectory": null,
  "dataDirectory": null,
  "closeAfterLaunch": false,
  "offlineMode": false,
  "targetGameVersion": null,
  "requireExactVersionMatch": false,
  "modCacheLimitMb": 2048,
  "skippedModVersions": {},
  "updateExclusions": [],
  "favouriteMods": [],
  "legacyPreferencesImported": false,
  "hiddenOnlineModlists": [],
  "hiddenOnlineAuthors": [],
  "hiddenOnlineAuthorIds": [],
  "modUsageTracking": true,
  "modUsageScanned": false,
  "modUsage": {
    "counted": [],
    "longSessions": 0,
    "mods": {}
  },
  "autoDataBackups": false,
  "maxDataBackups": 0,
  "dataBackupLocation": null,
  "theme": "darkVs",
  "customPalette": {},
  "profiles": [],
  "activeProfile": "Default",
  "verboseLogging": false,
  "legacyM5Imported": false,
  "customShortcutPath": null,
  "legacyShortcutImported": false
})";

TEST(SettingsFile, DefaultsAreWrittenAsAllTwentyEightKeys) {
    TempDir dir;
    // The folder exists but holds no file, so the text comes from the defaults alone and not from
    // anything read before.
    ASSERT_TRUE(save_settings(dir.path(), default_settings()).ok());
    EXPECT_EQ(read_file(dir / "tovrin3-settings.json"), default_file);
}

// A hand-edited file in no particular order, with escapes, extra keys and repeated map keys.
constexpr std::string_view edited_file =
    "\xEF\xBB\xBF\xEF\xBB\xBF{\"theme\":\"custom\",\"Theme\":\"dark\",\"future\":{\"z\":1,\"a\":"
    "[true,null,-9223372036854775808,18446744073709551615,0.1,1e300]},"
    "\"gameDirectory\":\"C:\\\\Games\\\\Vintage \\\"Story\\\"\",\"dataDirectory\":null,"
    "\"targetGameVersion\":\"1.21.\\u0035\",\"maxDataBackups\":4294967295,"
    "\"skippedModVersions\":{\"zeta\":\"1\",\"alpha\":\"2\",\"zeta\":\"3\"},"
    "\"updateExclusions\":[\"b\",\"a\",\"b\"],\"favouriteMods\":[\"\xC3\xA9t\xC3\xA9\"],"
    "\"hiddenOnlineAuthors\":[\"tab\\there\\u0001\\u007f\\n\\r\\b\\f\"],"
    "\"modUsage\":{\"extra\":1,\"counted\":[3,0.5,-2,1e-7],\"mods\":{\"b|1|1.21\":2,"
    "\"a|1|1.21\":7}},\"future\":\"later\",\"customPalette\":{\"--bg\":\"#000000\"},"
    "\"profiles\":[{\"name\":\"Modded\",\"gameDirectory\":\"/g\",\"note\":\"dropped\"},{}],"
    "\"activeProfile\":\"Modded\",\"verboseLogging\":true,\"schemaVersion\":7,"
    "\"customShortcutPath\":\"/s\",\"zzz\":[]}";

// What one load and save make of the edited file. Known keys move into the fixed order, and map
// keys are sorted with the last value of a repeat kept, so "zeta" is "3". Lists keep their order
// and duplicates. Unknown keys at the top follow the known ones in the order they first appeared,
// "future" with its later value, while those inside modUsage and profiles are gone. An empty
// profile object gets an empty name and nulls, and a counted 3 becomes 3.0.
constexpr std::string_view canonical_file = R"({
  "schemaVersion": 7,
  "gameDirectory": "C:\\Games\\Vintage \"Story\"",
  "dataDirectory": null,
  "closeAfterLaunch": false,
  "offlineMode": false,
  "targetGameVersion": "1.21.5",
  "requireExactVersionMatch": false,
  "modCacheLimitMb": 2048,
  "skippedModVersions": {
    "alpha": "2",
    "zeta": "3"
  },
  "updateExclusions": [
    "b",
    "a",
    "b"
  ],
  "favouriteMods": [
    "été"
  ],
  "legacyPreferencesImported": false,
  "hiddenOnlineModlists": [],
  "hiddenOnlineAuthors": [
    "tab\there\u0001)"
                                            "\x7f"
                                            R"(\n\r\b\f"
  ],
  "hiddenOnlineAuthorIds": [],
  "modUsageTracking": true,
  "modUsageScanned": false,
  "modUsage": {
    "counted": [
      3.0,
      0.5,
      -2.0,
      1e-7
    ],
    "longSessions": 0,
    "mods": {
      "a|1|1.21": 7,
      "b|1|1.21": 2
    }
  },
  "autoDataBackups": false,
  "maxDataBackups": 4294967295,
  "dataBackupLocation": null,
  "theme": "custom",
  "customPalette": {
    "--bg": "#000000"
  },
  "profiles": [
    {
      "name": "Modded",
      "gameDirectory": "/g",
      "dataDirectory": null,
      "targetGameVersion": null,
      "customShortcutPath": null
    },
    {
      "name": "",
      "gameDirectory": null,
      "dataDirectory": null,
      "targetGameVersion": null,
      "customShortcutPath": null
    }
  ],
  "activeProfile": "Modded",
  "verboseLogging": true,
  "legacyM5Imported": false,
  "customShortcutPath": "/s",
  "legacyShortcutImported": false,
  "Theme": "dark",
  "future": "later",
  "zzz": []
})";

TEST(SettingsFile, EditedFileIsWrittenBackInTheExactFormAndStaysThatWay) {
    TempDir dir;
    dir.write("tovrin3-settings.json", edited_file);
    auto loaded = load_settings(dir.path());
    ASSERT_TRUE(loaded.ok()) << loaded.error().text();
    ASSERT_TRUE(save_settings(dir.path(), *loaded).ok());
    EXPECT_EQ(read_file(dir / "tovrin3-settings.json"), canonical_file);

    // Any number of further loads and saves change nothing.
    for (int round = 0; round < 2; ++round) {
        auto again = load_settings(dir.path());
        ASSERT_TRUE(again.ok()) << again.error().text();
        // Comparing the settings in memory as well as the text catches a value that is read
        // differently but happens to be written the same.
        EXPECT_EQ(*again, *loaded);
        ASSERT_TRUE(save_settings(dir.path(), *again).ok());
        EXPECT_EQ(read_file(dir / "tovrin3-settings.json"), canonical_file);
    }
}

TEST(SettingsFile, UnknownObjectKeepsItsNestedOrderAndNumbers) {
    TempDir dir;
    // The numbers are chosen to break a reader that turns everything into a double:
    // 18446744073709551615 is the largest unsigned 64-bit value and would come back as
    // 18446744073709551616. 2.0 must keep its point, and the keys "z" and "a" must not be sorted.
    dir.write("tovrin3-settings.json",
              R"({"future":{"z":1,"a":[-9223372036854775808,18446744073709551615,0.1,1e300,)"
              R"(2.0,"\u00e9\""]},"theme":"dark"})");
    auto loaded = load_settings(dir.path());
    ASSERT_TRUE(loaded.ok()) << loaded.error().text();
    // Each round saves what the round before has loaded, so a small change in a number or in the
    // order would add up and show in the final text.
    for (int save = 0; save < 3; ++save) {
        ASSERT_TRUE(save_settings(dir.path(), *loaded).ok());
        loaded = load_settings(dir.path());
        ASSERT_TRUE(loaded.ok()) << loaded.error().text();
    }
    const std::string text = read_file(dir / "tovrin3-settings.json");
    // Only the end of the file is compared, which also fixes that the unknown key comes directly
    // after the last known one.
    const std::string tail = R"(  "legacyShortcutImported": false,
  "future": {
    "z": 1,
    "a": [
      -9223372036854775808,
      18446744073709551615,
      0.1,
      1e300,
      2.0,
      "é\""
    ]
  }
})";
    // Needed before the subtraction below: with a shorter text the unsigned difference would wrap
    // round to a huge position and substr would throw.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(SettingsFile, MissingFileOrFolderGivesDefaultsAndCreatesNothing) {
    TempDir dir;
    // The first folder exists without a settings file, the second is missing together with its
    // parent. Both count as a first start and not as a failure.
    for (const fs::path& manager : {dir.path(), dir / "not" / "there"}) {
        auto loaded = load_settings(manager);
        ASSERT_TRUE(loaded.ok());
        EXPECT_EQ(*loaded, default_settings());
    }
    // The temporary folder is still empty, so loading wrote no default file and did not create
    // "not/there" either.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(SettingsFile, SaveCreatesTheFolderAndLeavesNoTemporaryFile) {
    TempDir dir;
    // Two levels are missing, so the save has to create the parent folders as well as the last
    // one.
    const fs::path manager = dir / "a" / "b";
    Settings settings;
    settings.offline_mode = true;
    ASSERT_TRUE(save_settings(manager, settings).ok());
    // The text goes to this name first and is then renamed over the settings file, so after a save
    // that worked the name must be free again.
    EXPECT_FALSE(fs::exists(manager / "tovrin3-settings.json.tmp"));
    EXPECT_EQ(load_settings(manager).value(), settings);
}

TEST(SettingsFile, LoadFailuresNameTheSettingsFile) {
    TempDir dir;
    const fs::path file = dir.write("tovrin3-settings.json", "{\n  \"offlineMode\": \"true\"\n}");
    auto parse = load_settings(dir.path());
    ASSERT_FALSE(parse.ok());
    EXPECT_EQ(parse.error().text(),
              "Could not parse " + file.string() +
                  ": invalid type: string \"true\", expected a boolean at line 2 column 18");

    // The byte 0xFF cannot occur in UTF-8. Such a file is reported as a failed read with its path,
    // not as a parse error with a line and column.
    dir.write("tovrin3-settings.json", "{\"theme\": \"\xFF\"}");
    auto not_utf8 = load_settings(dir.path());
    ASSERT_FALSE(not_utf8.ok());
    EXPECT_TRUE(not_utf8.error().is_io());
    EXPECT_EQ(not_utf8.error().text().rfind("I/O error at " + file.string() + ": ", 0), 0u);

    // A failed load changes nothing on disk.
    EXPECT_EQ(read_file(file), "{\"theme\": \"\xFF\"}");

    // A file where the manager folder should be is a failed read, not a missing file.
    const fs::path blocked = dir.write("blocked", "x");
    // The system answers "not a directory" here, error 20 on Linux, which differs from the "not
    // found" of a missing file. Only the latter may give the defaults.
    auto not_a_folder = load_settings(blocked);
    ASSERT_FALSE(not_a_folder.ok());
    EXPECT_EQ(not_a_folder.error().text(), "I/O error at " +
                                               (blocked / "tovrin3-settings.json").string() +
                                               ": Not a directory (os error 20)");
}

// Whatever stands in place of the file, a start never waits on it.
TEST(SettingsFile, ANamedPipeInPlaceOfTheFileFailsAtOnce) {
    TempDir dir;
    const testing::NamedPipe pipe(dir / "tovrin3-settings.json");
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here. The call is therefore given five seconds, and an empty result means it did not
    // return in time. The lambda holds its own copy of the folder path, so it does not refer to a
    // local of the test.
    const auto loaded = testing::returns_within(
        std::chrono::seconds(5), [folder = dir.path()] { return load_settings(folder); });
    ASSERT_TRUE(loaded.has_value()) << "the load blocked";
    ASSERT_FALSE(loaded->ok());
    EXPECT_EQ(loaded->error().text(),
              "I/O error at " + pipe.path().string() + ": not a regular file");
}

TEST(SettingsFile, ALinkedFileStaysLinked) {
    TempDir dir;
    const fs::path real = dir.write("dotfiles/tovrin.json", "{}");
    fs::create_directories(dir / "manager");
    // A rename onto this path would replace the link itself with a plain file. The save has to
    // write to the file behind the link, and the load below then reads the new values through it.
    fs::create_symlink(real, dir / "manager/tovrin3-settings.json");
    Settings settings;
    settings.offline_mode = true;
    ASSERT_TRUE(save_settings(dir / "manager", settings).ok());
    EXPECT_TRUE(fs::is_symlink(dir / "manager/tovrin3-settings.json"));
    EXPECT_EQ(load_settings(dir / "manager").value(), settings);
    EXPECT_FALSE(fs::exists(dir / "dotfiles/tovrin3-settings.json.tmp"));
}

TEST(SettingsFile, SaveFailuresNameTheStepThatFailed) {
    TempDir dir;
    // The manager folder cannot be created: a file stands in its place.
    const fs::path blocked = dir.write("blocked", "x");
    // The error names the folder that could not be created and not the settings file inside it, so
    // the message points to the step that failed.
    auto folder = save_settings(blocked / "manager", default_settings());
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(folder.error().text().rfind("I/O error at " + (blocked / "manager").string(), 0), 0u);

    // The temporary file cannot be written: a folder holds its name. The old file stays.
    const fs::path file = dir.write("m/tovrin3-settings.json", default_file);
    // A folder cannot be opened for writing as a file, so the save stops before the rename. That
    // order keeps the old settings whole when the new text cannot be written.
    fs::create_directory(dir / "m" / "tovrin3-settings.json.tmp");
    Settings changed;
    changed.theme = "light";
    auto temporary = save_settings(dir / "m", changed);
    ASSERT_FALSE(temporary.ok());
    EXPECT_EQ(temporary.error().text().rfind(
                  "I/O error at " + (dir / "m" / "tovrin3-settings.json.tmp").string(), 0),
              0u);
    // The old text is still there byte for byte, without the theme "light" that the failed save
    // was given.
    EXPECT_EQ(read_file(file), default_file);
}

TEST(SettingsFile, FailedRenameNamesTheSettingsFileAndTheNextSaveReusesTheTemporary) {
    TempDir dir;
    // A non-empty folder where the settings file belongs cannot be replaced by a rename.
    dir.write("m/tovrin3-settings.json/keep", "x");
    // The temporary file can be written here, and only the last step, the rename onto a folder,
    // fails. The error names the target of the rename and not the temporary file.
    auto failed = save_settings(dir / "m", default_settings());
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().text().rfind(
                  "I/O error at " + (dir / "m" / "tovrin3-settings.json").string() + ": ", 0),
              0u);
    // The complete new text stays behind under the temporary name after the failed rename.
    EXPECT_EQ(read_file(dir / "m" / "tovrin3-settings.json.tmp"), default_file);

    fs::remove_all(dir / "m" / "tovrin3-settings.json");
    Settings changed;
    changed.verbose_logging = true;
    // The leftover temporary file must be overwritten and not taken as an obstacle. Its old text
    // has verbose logging off, so reading back the changed settings proves that it was replaced.
    ASSERT_TRUE(save_settings(dir / "m", changed).ok());
    EXPECT_EQ(load_settings(dir / "m").value(), changed);
    EXPECT_FALSE(fs::exists(dir / "m" / "tovrin3-settings.json.tmp"));
}

TEST(SettingsFile, ByteOrderMarksAreReadAndNeverWritten) {
    TempDir dir;
    // EF BB BF is the UTF-8 byte order mark, here three times in a row. Loading the file drops all
    // of them, while read_settings_text, given the same bytes directly, reports a syntax error.
    dir.write("tovrin3-settings.json", "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF{\"theme\":\"dark\"}");
    auto loaded = load_settings(dir.path());
    ASSERT_TRUE(loaded.ok()) << loaded.error().text();
    EXPECT_EQ(loaded->theme, "dark");
    ASSERT_TRUE(save_settings(dir.path(), *loaded).ok());
    EXPECT_EQ(read_file(dir / "tovrin3-settings.json").substr(0, 1), "{");
}

}  // namespace
}  // namespace tovrin
