// The small operations commands use when they change settings.
#include "core/settings/settings_edit.h"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

using Texts = std::vector<std::string>;

TEST(SetLowercaseMember, RemovesEveryCaseVariantAndKeepsTheListSorted) {
    Texts list{"Foo", "bar", "FOO"};
    // Both "Foo" and "FOO" match ignoring case and give way to a single "foo", which is put at its
    // sorted place after "bar".
    set_lowercase_member(list, "foo", true);
    EXPECT_EQ(list, (Texts{"bar", "foo"}));

    list = {"Foo", "bar", "FOO"};
    set_lowercase_member(list, "foo", false);
    EXPECT_EQ(list, (Texts{"bar"}));

    // Only A to Z fold: "É" and "é" are different entries; the text is not trimmed.
    list = {"zed", "\xC3\x89t\xC3\xA9"};
    set_lowercase_member(list, "\xC3\xA9T\xC3\xA9", true);
    // The T is folded to t while the accented letters stay as they are. Sorting goes by bytes: "z"
    // is 0x7A and comes before 0xC3, and 0x89 comes before 0xA9.
    EXPECT_EQ(list, (Texts{"zed", "\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}));
    set_lowercase_member(list, " Zed", true);
    // The leading space makes " Zed" a different entry from "zed", and as 0x20 it sorts first.
    EXPECT_EQ(list, (Texts{" zed", "zed", "\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}));
}

TEST(StoreActiveProfile, ReplacesTheExactNameOnlyAndAppendsOtherwise) {
    Settings settings;
    settings.game_directory = " /games/vs ";
    settings.target_game_version = "1.21.5";
    settings.profiles = {{"default", "/old", {}, {}, {}}, {"Other", {}, "/data", {}, {}}};

    store_active_profile(settings);  // "Default" differs from "default" in case: appended
    ASSERT_EQ(settings.profiles.size(), 3u);
    EXPECT_EQ(settings.profiles[0], (Profile{"default", "/old", {}, {}, {}}));
    EXPECT_EQ(settings.profiles[2], (Profile{"Default", " /games/vs ", {}, "1.21.5", {}}));

    settings.active_profile = "Other";
    settings.custom_shortcut_path = "/s.lnk";
    // The whole entry is replaced at its place in the list, so its old "/data" goes because the
    // live data folder is empty. The game folder is stored with its outer spaces.
    store_active_profile(settings);
    ASSERT_EQ(settings.profiles.size(), 3u);
    EXPECT_EQ(settings.profiles[1], (Profile{"Other", " /games/vs ", {}, "1.21.5", "/s.lnk"}));
}

TEST(TrimmedOptionalText, TrimsUnicodeWhiteSpaceAndDropsBlanks) {
    EXPECT_EQ(trimmed_optional_text(std::nullopt), std::nullopt);
    EXPECT_EQ(trimmed_optional_text(std::string("")), std::nullopt);
    // The three bytes E3 80 80 are the ideographic space and C2 A0 below is the no-break space;
    // trimming ASCII blanks alone would leave both. The blank inside "/a b" stays.
    EXPECT_EQ(trimmed_optional_text(std::string(" \t\xE3\x80\x80\n")), std::nullopt);
    EXPECT_EQ(trimmed_optional_text(std::string("\xC2\xA0/a b\r\n")), "/a b");
}

TEST(EffectiveTargetVersion, TargetThenDetectedVersion) {
    struct Case {
        std::optional<std::string> target;
        std::optional<std::string> detected;
        std::optional<std::string> expected;
    };
    // "latest" in any case and with blanks around it gives no version, even when one was detected.
    // A blank target falls back to the detected version, which is passed on untrimmed.
    // "latest-ish" is an ordinary version text, as only the whole word counts.
    const Case cases[] = {
        {" LaTeSt ", "1.21.5", std::nullopt},       {"latest", std::nullopt, std::nullopt},
        {"  1.20.4\t", "1.21.5", "1.20.4"},         {"   ", " 1.21.5 ", " 1.21.5 "},
        {std::nullopt, "1.21.5", "1.21.5"},         {"", std::nullopt, std::nullopt},
        {"latest-ish", std::nullopt, "latest-ish"},
    };
    for (const auto& c : cases) {
        Settings settings;
        settings.target_game_version = c.target;
        EXPECT_EQ(effective_target_version(settings, c.detected), c.expected)
            << c.target.value_or("(none)");
    }
}

}  // namespace
}  // namespace tovrin
