// commit_settings: the detection key, a failed save, and a settings file that does not load
// being kept before it is replaced.
#include "app/state/commit_settings.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "app/state/environment_cache.h"
#include "app/state/state_fixture.h"

namespace tovrin::app::testing {
namespace {

namespace fs = std::filesystem;

// Folders match across slash kinds, a final slash, outer spaces and the drive letter's case; the
// rest keeps its case, and ".." is not resolved. A blank folder equals none.
TEST(DetectionKey, FolderChoicesCompareAsPathsAndTheProfileExactly) {
    struct Case {
        std::optional<std::string> game_a, game_b;
        std::string profile_a, profile_b;
        bool same;
    };
    // "./g" and ".\.\g" both reduce to a leading "." and g, so they match. In "D:.\g" no slash
    // follows the drive, so the "." leads and counts, whereas in "\.\g" it follows the root and is
    // dropped.
    const Case cases[] = {
        {"D:\\Games\\Vintagestory", "D:/Games/Vintagestory/", "Default", "Default", true},
        {"d:\\Games\\Vintagestory", "D:\\Games\\Vintagestory", "Default", "Default", true},
        {"D:\\Games\\Vintagestory", "D:\\Games\\vintagestory", "Default", "Default", false},
        {"D:\\Games\\..\\Vintagestory", "D:\\Vintagestory", "Default", "Default", false},
        {"  D:\\Games  ", "D:\\Games", "Default", "Default", true},
        {"   ", std::nullopt, "Default", "Default", true},
        {"D:\\Games", std::nullopt, "Default", "Default", false},
        {std::nullopt, std::nullopt, "Default", "default", false},
        // A "." after the first component is no step; a leading one is part of the path.
        {"D:\\Games\\.\\Vintagestory", "D:\\Games\\Vintagestory", "Default", "Default", true},
        {"g\\.", "g", "Default", "Default", true},
        {".\\g", "g", "Default", "Default", false},
        {"./g", ".\\.\\g", "Default", "Default", true},
        {"D:.\\g", "D:g", "Default", "Default", false},
        {"\\.\\g", "\\g", "Default", "Default", true},
    };
    for (const Case& c : cases) {
        Settings a = default_settings();
        Settings b = default_settings();
        a.game_directory = c.game_a;
        b.game_directory = c.game_b;
        a.active_profile = c.profile_a;
        b.active_profile = c.profile_b;
        // The system is an argument, so the Windows rules are checked on whichever system runs the
        // test.
        EXPECT_EQ(same_detection_key(detection_key(a), detection_key(b), Os::Windows), c.same)
            << c.game_a.value_or("none") << " / " << c.game_b.value_or("none");
    }
    // The data folder follows the same path rules under Linux: a final slash is ignored, letter
    // case counts, and a "." counts only when it leads a relative path.
    Settings a = default_settings();
    Settings b = default_settings();
    a.data_directory = "/games/data";
    b.data_directory = "/games/data/";
    EXPECT_TRUE(same_detection_key(detection_key(a), detection_key(b), Os::Linux));
    b.data_directory = "/games/Data";
    EXPECT_FALSE(same_detection_key(detection_key(a), detection_key(b), Os::Linux));
    a.data_directory = "./g";
    b.data_directory = "g";
    EXPECT_FALSE(same_detection_key(detection_key(a), detection_key(b), Os::Linux));
    a.data_directory = "/./g";
    b.data_directory = "/g";
    EXPECT_TRUE(same_detection_key(detection_key(a), detection_key(b), Os::Linux));
}

// The cache is filled before the failing commit, so the last check shows that the refused theme
// did not reach it.
TEST(CommitSettings, AFailedSaveChangesNeitherTheFileNorTheCache) {
    TempHome home;
    home.save(default_settings());
    const std::string before = home.settings_text();
    auto state = home.state();
    (void)current_environment(*state);
    // The temporary file cannot be written where a folder stands.
    fs::create_directories(home.manager_dir() / "tovrin3-settings.json.tmp" / "x");

    // The new settings go to a temporary file first. A folder under that name stops the write
    // before the real file is touched, and the entry inside keeps a plain remove from clearing the
    // way.
    const auto committed =
        commit_settings(*state, [](Settings& settings) { settings.theme = "light"; });
    ASSERT_FALSE(committed.ok());
    EXPECT_TRUE(committed.error().message.starts_with(
        "I/O error at " + (home.manager_dir() / "tovrin3-settings.json.tmp").string() + ": "))
        << committed.error().message;
    // Compared as text, so even a rewrite with equal settings but another layout would show.
    EXPECT_EQ(home.settings_text(), before);
    EXPECT_EQ(current_environment(*state).settings.theme, "darkVs");
}

TEST(CommitSettings, AnUnreadableFileIsKeptBesideTheNewOne) {
    TempHome home;
    fs::create_directories(home.manager_dir());
    // Cut off in the middle of the profile list, so it cannot be parsed.
    const std::string broken = "{\"profiles\": [ {\"name\": \"Mine\" ";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // state reads it.
    std::ofstream(home.settings_file()) << broken;
    auto state = home.state();
    LogCapture log;

    // A file that does not load does not block the change: the commit succeeds and the old content
    // moves to a copy.
    ASSERT_TRUE(commit_settings(*state, [](Settings& settings) { settings.theme = "light"; }).ok());
    EXPECT_EQ(home.saved_settings().theme, "light");
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(home.manager_dir())) {
        // The rest of the name is not known to the test, so the copy is found by its beginning.
        if (entry.path().filename().string().starts_with("tovrin3-settings.unreadable-"))
            kept.push_back(entry.path());
    }
    // Exactly one copy may appear; the ASSERT also guards the kept[0] reads below.
    ASSERT_EQ(kept.size(), 1u);
    // The copy must be byte for byte the broken text, since it is what the user could still
    // recover profiles from.
    EXPECT_EQ(tovrin::testing::read_file(kept[0]), broken);
    const auto messages = log.messages();
    // Searched for among all messages, because the failed load may log lines of its own.
    EXPECT_NE(std::find(messages.begin(), messages.end(), unreadable_settings_copy_note(kept[0])),
              messages.end());
}

// Keeping the old content comes before saving: when the copy fails, the commit fails too and
// nothing is replaced.
TEST(CommitSettings, NothingIsSavedWhenTheUnreadableFileCannotBeKept) {
    TempHome home;
    // A folder where the settings file belongs: it neither loads nor can be copied.
    fs::create_directories(home.settings_file() / "inside");
    auto state = home.state();

    const auto committed =
        commit_settings(*state, [](Settings& settings) { settings.theme = "light"; });
    ASSERT_FALSE(committed.ok());
    // Only the beginning is compared, as the rest depends on the path and the system's reason.
    EXPECT_TRUE(committed.error().message.starts_with("I/O error at "))
        << committed.error().message;
    // The entry inside shows that the folder was neither removed nor replaced.
    EXPECT_TRUE(fs::is_directory(home.settings_file() / "inside"));
    // With nothing loadable the environment runs on the default theme, and the refused "light"
    // must not show up in it.
    EXPECT_EQ(current_environment(*state).settings.theme, "darkVs");
}

}  // namespace
}  // namespace tovrin::app::testing
