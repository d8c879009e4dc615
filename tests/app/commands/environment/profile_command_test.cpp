// change_profile through the dispatcher: saving also a refused change, reporting the refusal
// after the save, detecting again only when the active profile changes, and emptying the
// installed-mods cache after every accepted change.
#include "app/commands/environment/profile_command.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/state/environment_cache.h"
#include "app/state/state_fixture.h"

namespace tovrin::app::testing {
namespace {

namespace fs = std::filesystem;

class ProfileCommandTest : public ::testing::Test {
protected:
    // The members below are ready before this body runs. The order inside it matters: the data
    // folder and the settings must be in place before current_environment detects, so that the
    // cached environment shows an existing folder.
    ProfileCommandTest() {
        fs::create_directories(data_ / "Mods");
        Settings settings = default_settings();
        settings.data_directory = data_.string();
        // The active profile isn't in this list. It gets an entry when a change stores its live
        // values, which is why the tests find "Default" at index 1, after "Other".
        settings.profiles = {
            Profile{"Other", std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
        home_.save(settings);
        (void)current_environment(*state_);
    }

    Reply change(Json fields) { return call(state_, "change_profile", {{"change", fields}}); }

    // The two mods are empty placeholders. A size of 2 later means the cache was left alone, an
    // empty snapshot that it was cleared.
    void fill_mods_cache() {
        ModsCache cache;
        cache.mods.resize(2);
        state_->mods_cache.replace(std::move(cache));
    }

    // data_ and state_ are both initialised from home_, so it has to stay the first member.
    TempHome home_;
    fs::path data_ = home_ / "data";
    std::shared_ptr<AppState> state_ = home_.state();
};

TEST_F(ProfileCommandTest, SwitchingToANewProfileDetectsAgainAndEmptiesTheModsCache) {
    fill_mods_cache();
    // The blanks around the name are trimmed, so the new profile is called "New".
    const Reply reply = change({{"action", "switch"}, {"name", " New "}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    EXPECT_EQ(reply.value["settings"]["activeProfile"], "New");
    // The new profile starts without folders of its own, so the path below can't be the one
    // configured for "Default".
    EXPECT_TRUE(reply.value["settings"]["dataDirectory"].is_null());
    EXPECT_NE(reply.value["dataDir"]["path"], data_.string()) << "detected for the new profile";
    EXPECT_TRUE(mods_snapshot(*state_).empty());
    const Settings saved = home_.saved_settings();
    // "Other" was there, "Default" is stored on leaving it, together with its data folder, and
    // "New" is added: three entries.
    ASSERT_EQ(saved.profiles.size(), 3u);
    EXPECT_EQ(saved.profiles[1].name, "Default");
    EXPECT_EQ(saved.profiles[1].data_directory, data_.string());
    EXPECT_EQ(saved.profiles[2],
              (Profile{"New", std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
}

TEST_F(ProfileCommandTest, SwitchingToTheActiveProfilePatchesTheCacheAndStillEmptiesTheMods) {
    fs::remove_all(data_);  // a detection would now see the folder missing
    fill_mods_cache();
    // The name is matched without regard to case and the stored spelling "Default" stays. As the
    // profile is already active, the folder deleted above is still reported as existing.
    const Reply reply = change({{"action", "switch"}, {"name", "DEFAULT"}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    EXPECT_EQ(reply.value["settings"]["activeProfile"], "Default");
    EXPECT_EQ(reply.value["dataDir"]["exists"], true);
    EXPECT_TRUE(mods_snapshot(*state_).empty());
}

TEST_F(ProfileCommandTest, ARefusalIsReportedAfterTheSaveAndKeepsTheModsCache) {
    fill_mods_cache();
    // "other" collides with the stored "Other" in spite of the case, and the message quotes the
    // name as it was asked for.
    EXPECT_EQ(
        error_message_of(change({{"action", "rename"}, {"from", "Default"}, {"to", "other"}})),
        "There's already a profile called \"other\".");
    // The refused rename stored the active profile's live values all the same.
    const Settings saved = home_.saved_settings();
    ASSERT_EQ(saved.profiles.size(), 2u);
    EXPECT_EQ(saved.profiles[1].name, "Default");
    // The cached environment must carry the same settings as the file, even though the change was
    // refused.
    EXPECT_EQ(current_environment(*state_).settings, saved);
    EXPECT_EQ(mods_snapshot(*state_).size(), 2u);

    EXPECT_EQ(error_message_of(change({{"action", "delete"}, {"name", "Default"}})),
              "Switch to another profile before deleting this one.");
    EXPECT_EQ(mods_snapshot(*state_).size(), 2u);
}

TEST_F(ProfileCommandTest, RenamingTheActiveProfileFollowsIt) {
    // A name that differs from the old one only in case isn't taken for a duplicate of itself.
    const Reply reply = change({{"action", "rename"}, {"from", "Default"}, {"to", "default"}});
    ASSERT_TRUE(reply.ok) << reply.value.dump();
    EXPECT_EQ(reply.value["settings"]["activeProfile"], "default");
    EXPECT_EQ(home_.saved_settings().active_profile, "default");
}

TEST_F(ProfileCommandTest, AFailedSaveIsReportedInsteadOfARefusal) {
    // A folder stands where the temporary settings file would be written, and the "x" inside keeps
    // it from being removed as an empty folder, so the save fails.
    fs::create_directories(home_.manager_dir() / "tovrin3-settings.json.tmp" / "x");
    fill_mods_cache();
    // Deleting the active profile would be refused anyway. That the I/O error comes back shows
    // that the save's outcome is looked at before the refusal.
    const std::string message =
        error_message_of(change({{"action", "delete"}, {"name", "Default"}}));
    EXPECT_TRUE(message.starts_with("I/O error at ")) << message;
    EXPECT_EQ(mods_snapshot(*state_).size(), 2u);
}

}  // namespace
}  // namespace tovrin::app::testing
