// The environment cache: filled once, copied out afterwards, replaced by reloads and settings
// changes, and never put back to older settings by a reload that raced a settings change; and
// the accessors built on it.
#include "app/state/environment_cache.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/state/commit_settings.h"
#include "app/state/state_fixture.h"

namespace tovrin::app::testing {
namespace {

namespace fs = std::filesystem;

// Keeps the order in which the messages were captured, so a test can both count the summaries and
// look at one by index; other log lines are left out.
std::vector<std::string> summaries(const LogCapture& log) {
    std::vector<std::string> found;
    for (const auto& message : log.messages()) {
        if (message.starts_with("Environment: ")) found.push_back(message);
    }
    return found;
}

TEST(EnvironmentCache, TheFirstLoadDetectsAndLogsLaterOnesCopyTheCache) {
    TempHome home;
    Settings settings = default_settings();
    settings.theme = "light";
    home.save(settings);
    auto state = home.state();
    LogCapture log;

    EXPECT_EQ(current_environment(*state).settings.theme, "light");
    settings.theme = "dark";  // behind the cache's back: only a reload reads the file again
    home.save(settings);
    EXPECT_EQ(current_environment(*state).settings.theme, "light");
    // Two loads have happened by now but only one summary is there: the second was answered from
    // the cache and logged nothing.
    EXPECT_EQ(summaries(log).size(), 1u);

    // The reload has to hand back the new settings and also store them, so the plain load after it
    // must give "dark" as well.
    EXPECT_EQ(reload_environment(*state).settings.theme, "dark");
    EXPECT_EQ(current_environment(*state).settings.theme, "dark");
    // The theme is not one of the parts of the summary text, so going from light to dark leaves
    // the text equal to the last one logged.
    EXPECT_EQ(summaries(log).size(), 1u) << "the summary did not change, so it is not repeated";
}

TEST(EnvironmentCache, AnUnreadableSettingsFileGivesTheDefaultsAndAWarningAndStaysAsItIs) {
    TempHome home;
    // TempHome creates only the platform folders, and an ofstream does not create missing parents,
    // so without this the broken file would never be written.
    fs::create_directories(home.manager_dir());
    // Ends after a comma with no closing brace, so it cannot be parsed as JSON.
    const std::string broken = "{\"theme\": \"light\",";
    std::ofstream(home.settings_file()) << broken;
    auto state = home.state();

    const DetectedEnvironment environment = current_environment(*state);
    EXPECT_EQ(environment.settings, default_settings());
    ASSERT_FALSE(environment.warnings.empty());
    // Only the fixed start is compared; whatever reason follows the path and colon is left open.
    EXPECT_TRUE(environment.warnings.front().starts_with(
        "Could not read the settings file, using defaults: Could not parse " +
        home.settings_file().string() + ": "))
        << environment.warnings.front();
    (void)reload_environment(*state);
    // Compared byte for byte after a load and a reload: neither may write the defaults over a file
    // the user could still repair.
    EXPECT_EQ(home.settings_text(), broken);
}

TEST(EnvironmentCache, ADeletedDataFolderCountsUntilTheNextReload) {
    TempHome home;
    // This is .config/VintagestoryData in the temporary home. No settings name it, so it has to be
    // found by detection.
    const fs::path data = *home.folders().roaming_app_data / "VintagestoryData";
    fs::create_directories(data / "Mods");
    auto state = home.state();
    LogCapture log;

    // Nothing has loaded the environment yet, so this call fills the cache. It must come before
    // the removal, or the first detection would already miss the folder.
    ASSERT_TRUE(data_folder(*state).ok());
    fs::remove_all(data);
    const auto cached = data_folder(*state);
    ASSERT_TRUE(cached.ok()) << "the disk is not asked again";
    EXPECT_EQ(cached->data_dir, data);

    (void)reload_environment(*state);
    const auto reloaded = data_folder(*state);
    ASSERT_FALSE(reloaded.ok());
    EXPECT_EQ(reloaded.error(), "Data folder not found. Set it in Settings.");
    const auto logged = summaries(log);
    // Asserted before logged[1] is read. The reload logs a second summary because the text now
    // differs from the first.
    ASSERT_EQ(logged.size(), 2u);
    // The removed folder is still named by its path, marked as missing, although data_folder
    // refuses it.
    EXPECT_NE(logged[1].find("data folder " + data.string() + " (missing), "), std::string::npos)
        << logged[1];
}

// Each case puts a hand-made environment straight into the cache, so neither /d nor /g has to
// exist: the stored flag decides and the disk is not consulted.
TEST(EnvironmentCache, DataFolderGoesByTheDetectedFlagsOnly) {
    TempHome home;
    auto state = home.state();
    struct Case {
        std::optional<DetectedPath> data;
        std::optional<DetectedPath> game;
        bool found;
    };
    // No data folder and one flagged false are both refused. In the last row the game folder is
    // flagged false, yet the call succeeds, because only the data folder's flag counts.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false},
        {DetectedPath{"/d", PathSource::Default, false}, std::nullopt, false},
        {DetectedPath{"/d", PathSource::UserSetting, true}, std::nullopt, true},
        {DetectedPath{"/d", PathSource::Detected, true},
         DetectedPath{"/g", PathSource::Detected, false}, true},
    };
    for (const Case& c : cases) {
        DetectedEnvironment environment;
        environment.data_dir = c.data;
        environment.game_dir = c.game;
        store_environment(*state, environment);
        const auto folders = data_folder(*state);
        // Fatal, because folders is dereferenced below whenever c.found holds.
        ASSERT_EQ(folders.ok(), c.found);
        if (!c.found) continue;
        EXPECT_EQ(folders->data_dir, fs::path("/d"));
        // A game folder is passed on even when its flag is false, as in the last row; it is empty
        // only when none was detected.
        EXPECT_EQ(folders->game_dir.has_value(), c.game.has_value());
    }
}

// Reloads racing a stream of settings changes must never put older settings back into the cache,
// or the next change would start from them and lose the ones in between.
TEST(EnvironmentCache, ReloadsRacingSettingsChangesNeverPutOlderSettingsBack) {
    TempHome home;
    auto state = home.state();
    (void)current_environment(*state);

    std::atomic<bool> done{false};
    std::vector<std::thread> reloaders;
    for (int i = 0; i < 3; ++i) {
        reloaders.emplace_back([&] {
            while (!done) (void)reload_environment(*state);
        });
    }
    constexpr int changes = 40;
    for (int i = 0; i < changes; ++i) {
        // Each change appends one name of its own to the list it is given. If a reload put back
        // the settings from before mod7, the next append would start from a list without mod7 and
        // the final count would be 39, not 40.
        const auto committed = commit_settings(*state, [i](Settings& settings) {
            settings.favourite_mods.push_back("mod" + std::to_string(i));
        });
        ASSERT_TRUE(committed.ok());
    }
    // Must be set before the joins, since the reloaders loop until they see it.
    done = true;
    for (auto& thread : reloaders) thread.join();

    // Read after the joins, when no reload can still replace the cache, so this is the final
    // state.
    const Settings cached = current_environment(*state).settings;
    EXPECT_EQ(cached.favourite_mods.size(), static_cast<std::size_t>(changes));
    // The count checks the cache alone; this also catches a cache and a settings file that ended
    // up different.
    EXPECT_EQ(home.saved_settings(), cached);
}

}  // namespace
}  // namespace tovrin::app::testing
