// Profile switches, renames and deletes on a copy of the settings: which entries they store,
// create, rename or remove, what becomes active, and what a refusal leaves behind.
#include "core/profiles/profile_change.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tovrin {
namespace {

// The last two Profile fields, target game version and shortcut path, are left empty. A comparison
// with a profile built here therefore also checks that those two were stored as nothing.
Profile profile(std::string name, std::optional<std::string> game = std::nullopt,
                std::optional<std::string> data = std::nullopt) {
    return Profile{std::move(name), std::move(game), std::move(data), std::nullopt, std::nullopt};
}

// Active "Default" with live folders /g and /d; stored entries Default (older values) and B.
Settings two_profiles() {
    Settings settings = default_settings();
    settings.game_directory = "/g";
    settings.data_directory = "/d";
    // The stored Default entry differs on purpose from the live folders: /old-g against /g, and no
    // data folder against /d. A test can tell from this entry alone whether the live values were
    // written into it.
    settings.profiles = {profile("Default", "/old-g"), profile("B", "/b-g", "/b-d")};
    return settings;
}

// Keeps the list order and any duplicates, so comparing the result checks position and count as
// well as the names.
std::vector<std::string> names(const Settings& settings) {
    std::vector<std::string> out;
    for (const auto& p : settings.profiles) out.push_back(p.name);
    return out;
}

TEST(ProfileSwitch, ANewNameIsCreatedEmptyAndStoresTheLiveValuesFirst) {
    Settings settings = two_profiles();
    // The name is trimmed before it is used: "  New \t" becomes the entry "New", appended after
    // the existing ones.
    EXPECT_EQ(apply_profile_change(SwitchProfile{"  New \t"}, settings), std::nullopt);
    EXPECT_EQ(names(settings), (std::vector<std::string>{"Default", "B", "New"}));
    // The live /g and /d must reach the Default entry before the switch clears the live folders.
    // In the other order the old profile would be stored empty and its folders lost.
    EXPECT_EQ(settings.profiles[0], profile("Default", "/g", "/d"));
    EXPECT_EQ(settings.profiles[2], profile("New"));
    EXPECT_EQ(settings.active_profile, "New");
    EXPECT_EQ(settings.game_directory, std::nullopt);
    EXPECT_EQ(settings.data_directory, std::nullopt);
}

TEST(ProfileSwitch, AnExistingNameInAnyCaseTakesItsStoredNameAndValues) {
    Settings settings = two_profiles();
    // "b" finds the entry "B", and the stored spelling becomes the active name. No third entry
    // appears, so a name that differs only in case never counts as new here.
    ASSERT_EQ(apply_profile_change(SwitchProfile{"b"}, settings), std::nullopt);
    EXPECT_EQ(settings.active_profile, "B");
    EXPECT_EQ(settings.game_directory, "/b-g");
    EXPECT_EQ(settings.data_directory, "/b-d");
    EXPECT_EQ(names(settings), (std::vector<std::string>{"Default", "B"}));

    // Back again: the values Default had when it was left.
    ASSERT_EQ(apply_profile_change(SwitchProfile{"default"}, settings), std::nullopt);
    EXPECT_EQ(settings.active_profile, "Default");
    EXPECT_EQ(settings.game_directory, "/g");
    EXPECT_EQ(settings.data_directory, "/d");
}

TEST(ProfileSwitch, AnActiveProfileWithoutAnEntryOfItsExactNameIsStoredFirst) {
    Settings settings = default_settings();
    // The active name "default" has no entry of its own spelling, and the live folders are empty.
    // If the switch stored into "Default" because it matches ignoring case, "/stored" would be
    // overwritten with nothing.
    settings.active_profile = "default";
    settings.profiles = {profile("Default", "/stored")};
    ASSERT_EQ(apply_profile_change(SwitchProfile{"DEFAULT"}, settings), std::nullopt);
    // The active profile was stored under its own exact name first, and the first match ignoring
    // case is the older entry.
    EXPECT_EQ(names(settings), (std::vector<std::string>{"Default", "default"}));
    EXPECT_EQ(settings.active_profile, "Default");
    EXPECT_EQ(settings.game_directory, "/stored");
}

TEST(ProfileRename, RenamesTheFirstExactMatchAndFollowsTheActiveProfile) {
    Settings settings = two_profiles();
    // Changing only the case of a profile's own name is no clash with itself. The entry ends with
    // /g and /d where it held /old-g, so a rename also stores the live values of the active
    // profile.
    ASSERT_EQ(apply_profile_change(RenameProfile{"Default", "default"}, settings), std::nullopt);
    EXPECT_EQ(settings.active_profile, "default");
    EXPECT_EQ(settings.profiles[0], profile("default", "/g", "/d"));

    // With a second "B" at the end, only the first one becomes "Work"; the active profile is
    // another one, so its name stays.
    settings.profiles.push_back(profile("B", "/second"));
    ASSERT_EQ(apply_profile_change(RenameProfile{"B", "  Work "}, settings), std::nullopt);
    EXPECT_EQ(names(settings), (std::vector<std::string>{"default", "Work", "B"}));
    EXPECT_EQ(settings.active_profile, "default");
}

TEST(ProfileRefusals, SayWhyAndKeepWhatTheEarlierStepsDid) {
    struct Case {
        ProfileChange change;
        std::string text;
        bool active_stored;  // the live values reached the Default entry before the refusal
    };
    // The cases show the order of the steps. An empty or overlong name, and deleting the active
    // profile, are refused before anything is stored. The clash and the missing profile are found
    // only after the live values were stored, so those two leave /g in the Default entry. The
    // clash text quotes the trimmed new name "b", not the stored "B", and "default" is not found
    // because the old name must match byte for byte.
    const Case cases[] = {
        {SwitchProfile{"   "}, "Give the profile a name.", false},
        {RenameProfile{"B", " "}, "Give the profile a name.", false},
        {SwitchProfile{std::string(101, 'x')},
         "The profile name is too long (at most 100 characters).", false},
        {RenameProfile{"B", " " + std::string(10'000'000, 'x')},
         "The profile name is too long (at most 100 characters).", false},
        {RenameProfile{"Default", " b "}, "There's already a profile called \"b\".", true},
        {RenameProfile{"default", "Other"}, "That profile doesn't exist.", true},
        {DeleteProfile{"Default"}, "Switch to another profile before deleting this one.", false},
    };
    for (const Case& c : cases) {
        Settings settings = two_profiles();
        EXPECT_EQ(apply_profile_change(c.change, settings), c.text);
        EXPECT_EQ(settings.active_profile, "Default");
        EXPECT_EQ(names(settings), (std::vector<std::string>{"Default", "B"}));
        // Entry 0 is Default: /g means the live values were stored before the refusal, /old-g
        // means nothing was touched.
        EXPECT_EQ(settings.profiles[0].game_directory,
                  c.active_stored ? std::optional<std::string>("/g") : "/old-g")
            << c.text;
    }
}

TEST(ProfileSwitch, ANameOfAHundredCharactersIsTaken) {
    std::string name;
    for (int i = 0; i < 100; ++i) name += "\u00e9";  // 200 bytes, 100 characters
    Settings settings = two_profiles();
    // With its two spaces the text has 102 characters, so it passes only because trimming comes
    // before the length check, and because characters are counted, not bytes.
    EXPECT_EQ(apply_profile_change(SwitchProfile{" " + name + " "}, settings), std::nullopt);
    EXPECT_EQ(settings.active_profile, name);
}

TEST(ProfileDelete, RemovesEveryExactMatchAndNothingElse) {
    Settings settings = two_profiles();
    // The list is now Default, B, B, b. Deleting "B" must take both exact matches, while "b" stays
    // because a delete, unlike a switch, does not ignore case.
    settings.profiles.push_back(profile("B"));
    settings.profiles.push_back(profile("b"));
    ASSERT_EQ(apply_profile_change(DeleteProfile{"B"}, settings), std::nullopt);
    EXPECT_EQ(names(settings), (std::vector<std::string>{"Default", "b"}));

    // Not the active name byte for byte, and no entry has it: nothing to do, and no refusal.
    ASSERT_EQ(apply_profile_change(DeleteProfile{"default"}, settings), std::nullopt);
    ASSERT_EQ(apply_profile_change(DeleteProfile{"nobody"}, settings), std::nullopt);
    EXPECT_EQ(names(settings), (std::vector<std::string>{"Default", "b"}));
}

}  // namespace
}  // namespace tovrin
