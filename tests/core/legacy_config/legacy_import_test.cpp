// Copying the previous version's configuration into the settings, once per group.
#include <gtest/gtest.h>

#include "core/legacy_config/legacy_config.h"
#include "core/settings/settings_file.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using Texts = std::vector<std::string>;
using TextMap = std::map<std::string, std::string>;

// Fills the groups with values that differ from what fresh settings hold, so a skipped or repeated
// import shows up in the checks.
LegacyConfig full_legacy() {
    LegacyConfig legacy;
    legacy.active_profile = "default";
    legacy.bulk_update_exclusions = {"zeta", "alpha"};
    // The names collide on purpose: "Modded" and "modded" differ only in case, and "Default"
    // differs only in case from this configuration's own active profile, "default".
    legacy.other_profiles = {{"Modded", "/g/m", {}, "latest", {}},
                             {"Default", "/g/d", {}, {}, {}},
                             {"modded", "/g/m2", {}, {}, {}},
                             {"Fresh", {}, "/d/f", {}, "/f.sh"}};
    legacy.target_game_version = "1.20.4";
    legacy.custom_data_backup_location = "/backups";
    legacy.theme = "light";
    legacy.maximum_data_backups = 3;
    legacy.skipped_mod_versions = {{"carryon", "1.0"}, {"kept", "9"}};
    legacy.palette = {{"--text", "#ffffff"}};
    legacy.require_exact_version_match = true;
    legacy.disable_internet_access = true;
    // False here turns into a cache limit of 0 in the settings, a change that later tests use to
    // see whether the import ran.
    legacy.cache_all_versions_locally = false;
    legacy.automatic_data_backups = true;
    legacy.custom_shortcut_path = "/old/shortcut.sh";
    return legacy;
}

TEST(ImportLegacyConfig, CopiesEveryGroupIntoFreshSettings) {
    Settings settings;
    // These values overlap with the old configuration, so the test shows for each whether it is
    // merged, kept or replaced.
    settings.skipped_mod_versions = {{"kept", "2"}};
    settings.update_exclusions = {"ALPHA", "beta"};
    settings.mod_cache_limit_mb = 512;
    settings.profiles = {{"MODDED", {}, {}, {}, {}}};
    import_legacy_config(settings, full_legacy());

    EXPECT_TRUE(settings.legacy_preferences_imported);
    EXPECT_TRUE(settings.legacy_m5_imported);
    EXPECT_TRUE(settings.legacy_shortcut_imported);

    // The two maps are merged by id, and an id the settings already have keeps its version: "kept"
    // stays at 2, not 9.
    EXPECT_EQ(settings.skipped_mod_versions, (TextMap{{"carryon", "1.0"}, {"kept", "2"}}));
    // Ids already in the settings are put in lower case too, so "ALPHA" and the imported "alpha"
    // become one entry.
    EXPECT_EQ(settings.update_exclusions, (Texts{"alpha", "beta", "zeta"}));
    EXPECT_TRUE(settings.require_exact_version_match);
    EXPECT_TRUE(settings.offline_mode);
    // Unlike the values that are merged, the old limit of 512 is replaced.
    EXPECT_EQ(settings.mod_cache_limit_mb, 0u);
    EXPECT_EQ(settings.target_game_version, "1.20.4");

    EXPECT_TRUE(settings.auto_data_backups);
    EXPECT_EQ(settings.max_data_backups, 3u);
    EXPECT_EQ(settings.data_backup_location, "/backups");
    EXPECT_EQ(settings.theme, "light");
    EXPECT_EQ(settings.custom_palette, (TextMap{{"--text", "#ffffff"}}));
    // "Modded" and "modded" match the listed "MODDED"; "Default" is the active profile exactly.
    ASSERT_EQ(settings.profiles.size(), 2u);
    // The listed profile keeps its own spelling when an imported name matches it.
    EXPECT_EQ(settings.profiles[0].name, "MODDED");
    EXPECT_EQ(settings.profiles[1], (Profile{"Fresh", {}, "/d/f", {}, "/f.sh"}));

    // The old active profile "default" is the current "Default" ignoring case.
    EXPECT_EQ(settings.custom_shortcut_path, "/old/shortcut.sh");
    // The active profile's own folders are never copied.
    EXPECT_EQ(settings.game_directory, std::nullopt);
}

TEST(ImportLegacyConfig, KeepsWhatTheSettingsAlreadyChose) {
    Settings settings;
    // Empty text is a value and not an absent one, so it counts as a choice and "1.20.4" must not
    // replace it.
    settings.target_game_version = "";
    settings.data_backup_location = "/mine";
    settings.custom_palette = {{"--bg", "#000000"}};
    settings.custom_shortcut_path = "/mine.sh";
    LegacyConfig legacy = full_legacy();
    // True leaves the cache limit at its default of 2048, where false would set it to 0.
    legacy.cache_all_versions_locally = true;
    legacy.theme.reset();
    legacy.maximum_data_backups.reset();
    import_legacy_config(settings, legacy);
    EXPECT_EQ(settings.target_game_version, "");
    EXPECT_EQ(settings.data_backup_location, "/mine");
    // The palette is kept or taken as a whole: the imported "--text" is not added beside "--bg".
    EXPECT_EQ(settings.custom_palette, (TextMap{{"--bg", "#000000"}}));
    EXPECT_EQ(settings.custom_shortcut_path, "/mine.sh");
    EXPECT_EQ(settings.mod_cache_limit_mb, 2048u);
    // With no theme in the old configuration, the settings stay at their default theme.
    EXPECT_EQ(settings.theme, "darkVs");
    EXPECT_EQ(settings.max_data_backups, 0u);
}

TEST(ImportLegacyConfig, ProfileNamedLikeTheActiveOneInOtherCaseIsImported) {
    Settings settings;  // active "Default", no listed profiles
    LegacyConfig legacy;
    // The active profile is compared exactly, so "DEFAULT" is another profile and is added.
    // "Default" is the active one itself and is left out.
    legacy.other_profiles = {{"DEFAULT", "/g", {}, {}, {}}, {"Default", "/exact", {}, {}, {}}};
    import_legacy_config(settings, legacy);
    ASSERT_EQ(settings.profiles.size(), 1u);
    EXPECT_EQ(settings.profiles[0].name, "DEFAULT");
}

TEST(ImportLegacyConfig, ShortcutNeedsTheSameActiveProfileButItsFlagIsSetAnyway) {
    Settings settings;
    // The old shortcut belonged to "Default", and the settings now run "Modded", so taking it over
    // would give it to the wrong profile.
    settings.active_profile = "Modded";
    LegacyConfig legacy;
    legacy.custom_shortcut_path = "/s.sh";  // for the old active profile "Default"
    import_legacy_config(settings, legacy);
    EXPECT_EQ(settings.custom_shortcut_path, std::nullopt);
    // The flag marks that the import was tried, not that something was copied. Without it, a later
    // switch to "Default" could bring the old path in.
    EXPECT_TRUE(settings.legacy_shortcut_imported);
}

TEST(ImportLegacyConfig, EachGroupRunsOnlyWhileItsFlagIsFalse) {
    // Only legacy_m5_imported stays false, so just that group may change anything.
    Settings settings;
    settings.legacy_preferences_imported = true;
    settings.legacy_shortcut_imported = true;
    import_legacy_config(settings, full_legacy());
    // The default limit is still there: the preferences group would have set it to 0.
    EXPECT_EQ(settings.mod_cache_limit_mb, 2048u);
    EXPECT_TRUE(settings.skipped_mod_versions.empty());
    EXPECT_FALSE(settings.offline_mode);
    EXPECT_EQ(settings.custom_shortcut_path, std::nullopt);
    EXPECT_EQ(settings.theme, "light");  // the backups, theme and profiles group ran

    // A configuration with nothing in it still sets all three flags.
    Settings fresh;
    // An array holds no old values, yet this counts as a finished import, so it is not tried again
    // once the settings are saved.
    import_legacy_config(fresh, legacy_config_from_json(json::Json::array()));
    EXPECT_TRUE(fresh.legacy_preferences_imported && fresh.legacy_m5_imported &&
                fresh.legacy_shortcut_imported);
}

TEST(ImportLegacyConfig, BecomesPermanentWithTheNextSaveAndThenNeverRunsAgain) {
    testing::TempDir dir;
    const LegacyConfig legacy = full_legacy();
    // The folder is still empty, so loading gives settings whose flags are not yet set.
    const Settings loaded = load_settings(dir.path()).value();

    // Two detections without a save import the same values into fresh copies.
    Settings first = loaded;
    Settings second = loaded;
    import_legacy_config(first, legacy);
    import_legacy_config(second, legacy);
    // The result depends only on the settings and the old configuration, so repeating an import
    // before a save does no harm.
    EXPECT_EQ(first, second);

    ASSERT_TRUE(save_settings(dir.path(), first).ok());
    // The flags travel through the file with the imported values, and they are what stops the next
    // import.
    Settings reloaded = load_settings(dir.path()).value();
    reloaded.mod_cache_limit_mb = 100;  // the player chose a limit after the import
    import_legacy_config(reloaded, legacy);
    // A second run would have put the limit back to 0 and lost the player's choice.
    EXPECT_EQ(reloaded.mod_cache_limit_mb, 100u);
    EXPECT_EQ(reloaded.profiles, first.profiles);
}

}  // namespace
}  // namespace tovrin
