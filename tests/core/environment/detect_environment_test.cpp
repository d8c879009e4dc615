/*
 * Runs detect_environment against a temporary folder tree and checks the complete result: which
 * folder wins, the PathSource it is credited to, the warnings and the returned settings. Except
 * for the test without known folders, each test builds a FakeSystem, puts game folders, data
 * folders or an old configuration into it, and then passes its folders snapshot to
 * detect_environment together with a Settings value. Everything a test needs on the disk has to be
 * there before that call, because detection looks at the real files. The snapshot takes the place
 * of the machine's own home and program folders.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/environment/detect.h"
#include "core/settings/settings.h"
#include "detect_fake_system.h"

namespace tovrin {
namespace {

using testing::FakeSystem;
using Strings = std::vector<std::string>;

// A plain DetectedPath such as manager_dir converts to the optional, so the one helper serves all
// three folders. ASSERT_TRUE keeps an empty optional from being dereferenced, but it leaves only
// this helper; the calling test goes on.
void expect_path(const std::optional<DetectedPath>& got, const std::filesystem::path& path,
                 PathSource source, bool exists) {
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->path, path.string());
    EXPECT_EQ(got->source, source);
    EXPECT_EQ(got->exists, exists);
}

TEST(DetectEnvironment, FindsTheUsualPlacesOnLinux) {
    const FakeSystem system;
    // home/.config is the fake system's roaming_app_data, so this is both a place that is searched
    // and the default data folder. The clientsettings.json that make_data writes turns the source
    // from Default into Detected.
    const auto data = system.make_data("home/.config/VintagestoryData");
    const auto game = system.make_game("home/.local/share/vintagestory", "Vintagestory");
    const Settings settings = default_settings();

    const DetectedEnvironment env = detect_environment(system.folders, settings, {"from caller"});
    EXPECT_EQ(env.os, Os::Linux);
    // Nothing created the manager folder. It is reported all the same, with exists false.
    expect_path(env.manager_dir, system / "home/.local/share/tovrin", PathSource::Default, false);
    expect_path(env.data_dir, data, PathSource::Detected, true);
    expect_path(env.game_dir, game, PathSource::Detected, true);
    EXPECT_EQ(env.game_executable, (game / "Vintagestory").string());
    // This is make_game's default version, read back from the version resource of the
    // VintagestoryAPI.dll it wrote.
    EXPECT_EQ(env.game_version, "1.21.5");
    EXPECT_EQ(env.legacy_profile, std::nullopt);
    EXPECT_EQ(env.warnings, Strings{"from caller"});
    EXPECT_EQ(env.settings, settings);

    // Nothing is kept between calls, and nothing changes on the disk.
    EXPECT_EQ(
        write_detected_environment(detect_environment(system.folders, settings, {"from caller"})),
        write_detected_environment(env));
    EXPECT_FALSE(std::filesystem::exists(system / "home/.local/share/tovrin"));
}

// Each folder choice that fails adds one warning and the search moves on to the next source. The
// caller's warnings come first, then the data folder and then the game folder, each with the
// user's choice before the one from the old settings.
TEST(DetectEnvironment, StaleChoicesWarnInTheOrderOfChecking) {
    const FakeSystem system;
    system.make_data("home/.config/VintagestoryData");
    const auto game = system.make_game("cwd", "Vintagestory");
    // This folder exists but holds no executable, while old-game below does not exist at all. For
    // a game folder both lead to the same kind of warning; a data folder is reported only as no
    // longer existing.
    std::filesystem::create_directories(system / "empty-game");
    // The paths are spliced into the JSON as they are, so the temporary folder's path must hold no
    // quote or backslash.
    system.write_legacy(R"({"gameProfiles":{"Default":{)"
                        R"("dataDirectory":")" +
                        (system / "old-data").string() +
                        R"(",)"
                        R"("gameDirectory":")" +
                        (system / "old-game").string() + R"("}}})");
    Settings settings = default_settings();
    // The spaces around the path are trimmed before it is used, so the expected warning names the
    // bare path.
    settings.data_directory = "  " + (system / "deleted-data").string() + " ";
    settings.game_directory = (system / "empty-game").string();

    const DetectedEnvironment env = detect_environment(system.folders, settings, {"first"});
    EXPECT_EQ(env.warnings,
              (Strings{"first",
                       "The data folder you chose no longer exists: " +
                           (system / "deleted-data").string(),
                       "The data folder from your old settings no longer exists: " +
                           (system / "old-data").string(),
                       "No Vintage Story executable in the game folder you chose: " +
                           (system / "empty-game").string(),
                       "No Vintage Story executable in the game folder from your old settings: " +
                           (system / "old-game").string()}));
    expect_path(env.data_dir, system / "home/.config/VintagestoryData", PathSource::Detected, true);
    expect_path(env.game_dir, game, PathSource::Detected, true);
    // The old file has no activeGameProfile entry, yet its profile Default is reported and its
    // folders are the ones warned about.
    EXPECT_EQ(env.legacy_profile, "Default");
}

TEST(DetectEnvironment, OwnChoicesWinWithoutLookingAtTheOldOnes) {
    const FakeSystem system;
    const auto data = system / "my data";
    std::filesystem::create_directories(data);
    // An empty version makes make_game leave out VintagestoryAPI.dll. The folder still counts as a
    // game folder because the executable alone decides that.
    const auto game = system.make_game("my game", "Vintagestory", u"");
    system.write_legacy(R"({"dataDirectory":"/gone","gameDirectory":"/gone"})");
    Settings settings = default_settings();
    settings.data_directory = data.string();
    // The trailing tab is trimmed like the spaces in the test above; otherwise the path would name
    // a folder that is not there.
    settings.game_directory = game.string() + "\t";

    const DetectedEnvironment env = detect_environment(system.folders, settings);
    expect_path(env.data_dir, data, PathSource::UserSetting, true);
    expect_path(env.game_dir, game, PathSource::UserSetting, true);
    EXPECT_EQ(env.game_version, std::nullopt);  // no readable version resource, no warning
    // An empty list shows that the old folders named /gone were not reported, since a usable
    // choice ends the search.
    EXPECT_TRUE(env.warnings.empty());
}

// The old file's profile is spelled "default" and still matches the active profile of the default
// settings. With "Modded" active the same file supplies no folders.
TEST(DetectEnvironment, OldFoldersServeOnlyTheSameProfileIgnoringAsciiCase) {
    const FakeSystem system;
    const auto old_data = system / "old-data";
    std::filesystem::create_directories(old_data);
    const auto old_game = system.make_game("old-game", "Vintagestory");
    system.write_legacy(R"({"activeGameProfile":"default","colorTheme":"light","gameProfiles":{)"
                        R"("default":{"dataDirectory":")" +
                        old_data.string() +
                        R"(",)"
                        R"("gameDirectory":")" +
                        old_game.string() + R"("}}})");
    const Settings settings = default_settings();

    const DetectedEnvironment same = detect_environment(system.folders, settings);
    expect_path(same.data_dir, old_data, PathSource::LegacyConfig, true);
    expect_path(same.game_dir, old_game, PathSource::LegacyConfig, true);
    // The name keeps the spelling of the old file; only the comparison ignores letter case.
    EXPECT_EQ(same.legacy_profile, "default");
    EXPECT_TRUE(same.warnings.empty());
    // The import changes only the returned copy.
    EXPECT_EQ(same.settings.theme, "light");
    EXPECT_TRUE(same.settings.legacy_m5_imported);
    EXPECT_EQ(settings.theme, "darkVs");

    Settings other = default_settings();
    other.active_profile = "Modded";
    const DetectedEnvironment ignored = detect_environment(system.folders, other);
    // With the old folders ignored and nothing found, the data folder falls back to its default
    // place, which does not exist yet. The game folder has no such fallback and stays empty, and
    // so does the executable.
    expect_path(ignored.data_dir, system / "home/.config/VintagestoryData", PathSource::Default,
                false);
    EXPECT_FALSE(ignored.game_dir.has_value());
    EXPECT_FALSE(ignored.game_executable.has_value());
    EXPECT_EQ(ignored.legacy_profile, "default");
    // Skipping the folders of another profile is no failure, so it adds no warning.
    EXPECT_TRUE(ignored.warnings.empty());
}

TEST(DetectEnvironment, AnUnreadableOldConfigurationIsAWarning) {
    const FakeSystem system;
    // The JSON breaks off after the colon, so parsing fails although the file itself can be read.
    const auto file = system.write_legacy("{ \"activeGameProfile\": ");
    const DetectedEnvironment env = detect_environment(system.folders, default_settings());
    // The size is asserted because the next check indexes the first warning.
    ASSERT_EQ(env.warnings.size(), 1u);
    // Only the start is compared, as the rest is the parser's own message.
    EXPECT_TRUE(env.warnings[0].starts_with("Could not read your old settings: Could not parse " +
                                            file.string() + ": "))
        << env.warnings[0];
    EXPECT_EQ(env.legacy_profile, std::nullopt);
    // The flag stays false, so a failed read is not recorded as a finished import.
    EXPECT_FALSE(env.settings.legacy_preferences_imported);
}

// Each case places at most one file or folder and states which candidate must win. A candidate
// counts when it holds a folder named exactly Mods or a file clientsettings.json; existing under
// the right name is not enough, as bin/VintagestoryData with a lower-case mods shows.
TEST(DetectEnvironment, DataFolderIsRecognisedByItsExactFileAndFolderNames) {
    struct Case {
        const char* name;
        Os os;
        const char* make;  // folder or file created below the candidate, "" for nothing
        bool as_file;
        PathSource source;
        const char* expected;  // relative to the fake system
    };
    const std::vector<Case> cases = {
        {"Mods folder beside the executable", Os::Linux, "bin/VintagestoryData/Mods", false,
         PathSource::Detected, "bin/VintagestoryData"},
        {"lower-case mods is another folder on Linux", Os::Linux, "bin/VintagestoryData/mods",
         false, PathSource::Default, "home/.config/VintagestoryData"},
        {"a file named Mods is no mods folder", Os::Linux, "bin/data/Mods", true,
         PathSource::Default, "home/.config/VintagestoryData"},
        {"the game's Flatpak folder", Os::Linux,
         "home/.var/app/at.vintagestory.VintageStory/config/VintagestoryData/clientsettings.json",
         true, PathSource::Detected,
         "home/.var/app/at.vintagestory.VintageStory/config/VintagestoryData"},
        {"the local folder counts on Windows", Os::Windows,
         "home/.local/share/VintagestoryData/clientsettings.json", true, PathSource::Detected,
         "home/.local/share/VintagestoryData"},
        {"but not elsewhere", Os::Linux, "home/.local/share/VintagestoryData/clientsettings.json",
         true, PathSource::Default, "home/.config/VintagestoryData"},
        {"nothing anywhere on Windows", Os::Windows, "", false, PathSource::Default,
         "home/.config/VintagestoryData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new system for each case keeps the folders of one case from being found in the next.
        const FakeSystem system(c.os);
        if (c.as_file)
            system.root.write(c.make, "{}");
        else if (*c.make)
            std::filesystem::create_directories(system / c.make);
        const auto env = detect_environment(system.folders, default_settings());
        const auto expected = system / c.expected;
        // Whether the folder exists is read from the disk: true where the case created it, false
        // for the untouched default folder.
        expect_path(env.data_dir, expected, c.source, std::filesystem::exists(expected));
    }
}

TEST(DetectEnvironment, WithoutKnownFoldersThereIsNoDataFolderCandidate) {
    PlatformFolders nothing;
    nothing.os = Os::Macos;
    const auto env = detect_environment(nothing, default_settings());
    EXPECT_FALSE(env.data_dir.has_value());
    EXPECT_FALSE(env.game_dir.has_value());
    // With no known folder to start from, the manager folder is a bare relative name.
    EXPECT_EQ(env.manager_dir.path, "Tovrin");
    EXPECT_EQ(env.os, Os::Macos);
}

// The folder from vintage_story_env is tried before the working folder, which holds a game as
// well. Its source is Detected and not UserSetting, because it does not come from the settings.
TEST(DetectEnvironment, GameFolderFromVintageStoryCountsAsDetected) {
    FakeSystem system(Os::Windows);
    // On Windows a file named "Vintagestory" without extension is an executable too.
    const auto game = system.make_game("Games/VS", "Vintagestory");
    system.folders.vintage_story_env = game;
    system.make_game("cwd", "Vintagestory.exe");
    const auto env = detect_environment(system.folders, default_settings());
    expect_path(env.game_dir, game, PathSource::Detected, true);
    // Windows looks for Vintagestory.exe first. It is missing from this folder, so the name
    // without extension is taken here before the next folder gets a turn.
    EXPECT_EQ(env.game_executable, (game / "Vintagestory").string());
}

TEST(DetectEnvironment, ManagerFolderNamedByAPointerFile) {
    const FakeSystem system;
    const auto elsewhere = system / "Elsewhere";
    std::filesystem::create_directories(elsewhere);
    // The pointer file lies in roaming_app_data and holds only the path. Its line break must not
    // become part of the folder name.
    system.root.write("home/.config/tovrin-folder.txt", elsewhere.string() + "\n");
    // Written directly because write_legacy would put the file into the default manager folder.
    // Reading "Mine" back shows that the old configuration is looked for in the folder the pointer
    // names.
    system.root.write("Elsewhere/TovrinConfiguration.json", R"({"activeGameProfile":"Mine"})");
    const auto env = detect_environment(system.folders, default_settings());
    EXPECT_EQ(env.manager_dir.path, elsewhere.string());
    EXPECT_EQ(env.manager_dir.source, PathSource::CustomPointer);
    EXPECT_TRUE(env.manager_dir.exists);
    EXPECT_EQ(env.legacy_profile, "Mine");
}

}  // namespace
}  // namespace tovrin
