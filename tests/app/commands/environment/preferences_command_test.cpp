// update_more_preferences through the dispatcher: the patch rules, the checks and their order,
// and that a patch never detects again.
#include "app/commands/environment/preferences_command.h"

#include <filesystem>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/state/state_fixture.h"

namespace tovrin::app::testing {
namespace {

namespace fs = std::filesystem;

// A file that replaces another by being renamed over it has its own inode number, while a file
// rewritten in place keeps the old one. Comparing the numbers before and after a save therefore
// tells the two ways of writing apart, which the file's text can't do.
ino_t inode(const fs::path& file) {
    struct stat info {};
    ::stat(file.c_str(), &info);
    return info.st_ino;
}

class PreferencesCommandTest : public ::testing::Test {
protected:
    // Wraps the fields the way the command expects them, under "patch". Calls within one test
    // share state_, so a later patch starts from what the earlier ones left.
    Reply patch(Json fields) {
        return call(state_, "update_more_preferences", {{"patch", fields}});
    }

    // Declared before state_, which is built from it: members are initialised in the order of
    // their declaration and destroyed in reverse, so the state is let go before the home.
    TempHome home_;
    std::shared_ptr<AppState> state_ = home_.state();
};

TEST_F(PreferencesCommandTest, AnEmptyPatchRewritesTheFileUnchanged) {
    Settings settings = default_settings();
    settings.theme = "light";
    settings.custom_palette = {{"--accent", "#123456"}};
    home_.save(settings);
    // Read after the save, so that the comparison is with the text the manager itself writes for
    // these settings.
    const std::string before = home_.settings_text();
    const ino_t old_file = inode(home_.settings_file());

    const Reply reply = patch(Json::object());
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    // The old file still exists while its successor is written beside it, so the two can't share a
    // number.
    EXPECT_NE(inode(home_.settings_file()), old_file) << "a new file took the old one's place";
    EXPECT_EQ(home_.settings_text(), before);
    EXPECT_EQ(reply.value["settings"]["theme"], "light");
}

TEST_F(PreferencesCommandTest, PresentFieldsChangeNullAndUnknownKeysDoNot) {
    // The folder has to exist before the patch names it, since a location that doesn't is refused.
    fs::create_directories(home_ / "backups");
    // The 0 has to be stored as a number of its own and not taken for an absent value, and the
    // blanks around the location are trimmed before it is saved.
    const Reply reply = patch({{"theme", "custom"},
                               {"verboseLogging", true},
                               {"autoDataBackups", true},
                               {"maxDataBackups", 0},
                               {"dataBackupLocation", "  " + (home_ / "backups").string() + " "},
                               {"extra", "ignored"}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    Settings saved = home_.saved_settings();
    EXPECT_EQ(saved.theme, "custom");
    EXPECT_TRUE(saved.verbose_logging);
    EXPECT_TRUE(saved.auto_data_backups);
    EXPECT_EQ(saved.max_data_backups, 0u);
    EXPECT_EQ(saved.data_backup_location, (home_ / "backups").string());
    // "extra" is dropped and not carried along among the unknown fields of the file.
    EXPECT_TRUE(saved.unknown_fields.empty());

    // The null leaves the theme at "custom" from the patch before. 4294967295 is the largest value
    // of 32 unsigned bits and must come back from the file unchanged.
    ASSERT_TRUE(patch({{"theme", nullptr}, {"maxDataBackups", 4294967295u}}).ok);
    saved = home_.saved_settings();
    EXPECT_EQ(saved.theme, "custom");
    EXPECT_EQ(saved.max_data_backups, 4294967295u);

    // Blanks go back to the default location without looking at the disk.
    ASSERT_TRUE(patch({{"dataBackupLocation", " \t "}}).ok);
    EXPECT_EQ(home_.saved_settings().data_backup_location, std::nullopt);
}

TEST_F(PreferencesCommandTest, EachThemeIsAcceptedAsWrittenAndNothingElse) {
    for (const char* theme : {"darkVs", "dark", "light", "custom"}) {
        EXPECT_TRUE(patch({{"theme", theme}}).ok) << theme;
        EXPECT_EQ(home_.saved_settings().theme, theme);
    }
    // Wrong case, an empty text and a leading blank are all refused: unlike the backup location,
    // the theme isn't trimmed.
    for (const char* theme : {"Dark", "darkvs", "", " dark"}) {
        EXPECT_EQ(error_message_of(patch({{"theme", theme}})), "Unknown theme.") << theme;
    }
    // "custom" was the last theme accepted above, so finding it here shows that the four refusals
    // saved nothing.
    EXPECT_EQ(home_.saved_settings().theme, "custom");
}

TEST_F(PreferencesCommandTest, ARefusalChangesNothingAndTheThemeIsCheckedFirst) {
    const std::string missing = (home_ / "no-such-folder").string();
    EXPECT_EQ(error_message_of(patch({{"theme", "light"}, {"dataBackupLocation", missing}})),
              "That folder doesn't exist.");
    // Both fields are wrong here, and the theme's message is the one reported; the patch above has
    // a valid theme and so gets as far as the folder.
    EXPECT_EQ(error_message_of(patch({{"theme", "Light"}, {"dataBackupLocation", missing}})),
              "Unknown theme.");
    // No settings were saved beforehand, so a missing file proves that the valid "light" of the
    // first patch wasn't written either.
    EXPECT_FALSE(fs::exists(home_.settings_file()));
}

// Backups kept in the data folder itself or in a folder holding it would each hold the earlier
// ones; a folder inside it is fine (the backups leave it out).
TEST_F(PreferencesCommandTest, TheDataFolderAndAFolderHoldingItAreRefusedAsTheBackupLocation) {
    const fs::path data = *home_.folders().roaming_app_data / "VintagestoryData";
    fs::create_directories(data / "Mods");
    fs::create_directories(data / "Backups");
    // The two refused places are the data folder itself and its parent; the message is searched
    // for its advice, as the rest of its text isn't the point here.
    for (const fs::path& location : {data, data.parent_path()}) {
        const std::string message = error_message_of(patch({{"dataBackupLocation", location.string()}}));
        EXPECT_NE(message.find("Choose a folder outside the data folder."), std::string::npos)
            << message;
    }
    EXPECT_FALSE(fs::exists(home_.settings_file()));
    EXPECT_TRUE(patch({{"dataBackupLocation", (data / "Backups").string()}}).ok);
}

TEST_F(PreferencesCommandTest, APatchKeepsTheDetectedFoldersAndGetEnvironmentAgrees) {
    const fs::path data = *home_.folders().roaming_app_data / "VintagestoryData";
    fs::create_directories(data / "Mods");
    (void)call(state_, "get_environment");
    // The first call has detected the folder while it was there. With the folder gone, a new
    // detection would report exists as false, so the true expected below can come only from the
    // kept result.
    fs::remove_all(data);

    const Reply reply = patch({{"autoDataBackups", true}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    EXPECT_EQ(reply.value["dataDir"]["exists"], true);
    EXPECT_EQ(call(state_, "get_environment").value, reply.value);
}

}  // namespace
}  // namespace tovrin::app::testing
