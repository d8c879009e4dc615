/*
 * Pins down how strictly the feed's JSON is read. parse_release_list takes a list as a whole or
 * fails with an error text, and parse_manifest gives an empty optional for anything unreadable.
 * Members that are not used are ignored, repeated or not, while a repeated member that is used
 * makes the text unreadable. Only the platform keys may repeat, and there the later entry wins.
 */
#include "core/updater/release_json.h"

#include <gtest/gtest.h>

namespace tovrin::updater {
namespace {

TEST(ReleaseList, ReadsTheMembersItUsesAndDefaultsTheRest) {
    // The repeated "id" does no harm because it is not read. In the second release, null stands
    // for no address and no notes, and the absent flags and assets take their defaults.
    const auto list = parse_release_list(R"([
        {"tag_name": "v3.1.0", "draft": false, "prerelease": true, "html_url": "https://x/r",
         "body": "  notes", "assets": [{"name": "latest.json", "browser_download_url": "https://x/l",
         "size": 3}], "id": 1, "id": 2},
        {"tag_name": "v3.0.0", "html_url": null, "body": null}
    ])");
    ASSERT_TRUE(list.ok()) << list.error();
    ASSERT_EQ(list->size(), 2u);
    const auto& first = (*list)[0];
    EXPECT_EQ(first.tag_name, "v3.1.0");
    EXPECT_TRUE(first.prerelease);
    EXPECT_EQ(first.html_url.value_or(""), "https://x/r");
    EXPECT_EQ(first.body.value_or(""), "  notes");
    ASSERT_EQ(first.assets.size(), 1u);
    EXPECT_EQ(first.assets[0].browser_download_url, "https://x/l");
    const auto& second = (*list)[1];
    EXPECT_FALSE(second.draft);
    EXPECT_FALSE(second.html_url);
    EXPECT_FALSE(second.body);
    EXPECT_TRUE(second.assets.empty());
}

TEST(ReleaseList, UnreadableListsFailAsAWhole) {
    // One bad release or asset spoils the whole list. Null is refused for "assets", although
    // "html_url" and "body" accept it.
    const char* unreadable[] = {
        R"({"tag_name": "v3.1.0"})",
        R"([{"name": "no tag"}])",
        R"([{"tag_name": 3}])",
        R"([{"tag_name": "v3.1.0", "draft": "no"}])",
        R"([{"tag_name": "v3.1.0", "assets": null}])",
        R"([{"tag_name": "v3.1.0", "assets": [{"name": "latest.json"}]}])",
        R"([{"tag_name": "v3.1.0", "tag_name": "v3.2.0"}])",
        R"([{"tag_name": "v3.1.0", "assets": [{"name": "a", "name": "b",
             "browser_download_url": "https://x"}]}])",
        R"([{"tag_name": "v3.1.0"}] trailing)",
        "[",
    };
    for (const char* text : unreadable) EXPECT_FALSE(parse_release_list(text).ok()) << text;
}

TEST(Manifest, ReadsPlatformsAndKeepsTheLaterOfTwoEqualKeys) {
    // The later linux-x86_64 entry replaces the earlier one completely, so signature and address
    // always come from the same entry.
    const auto manifest = parse_manifest(R"({"version": "v3.1.0", "notes": "ignored",
        "platforms": {"linux-x86_64": {"signature": "old", "url": "https://x/1"},
                      "linux-x86_64": {"signature": "new", "url": "https://x/2"},
                      "Windows": {"signature": "s", "url": "u", "extra": 1}}})");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->version, "v3.1.0");
    ASSERT_EQ(manifest->platforms.count("linux-x86_64"), 1u);
    EXPECT_EQ(manifest->platforms.at("linux-x86_64").signature, "new");
    EXPECT_EQ(manifest->platforms.at("linux-x86_64").url, "https://x/2");
    // Leaving "platforms" out is allowed and gives an empty map; writing it as null is refused in
    // the next test.
    EXPECT_TRUE(parse_manifest(R"({"version": "3.1.0"})")->platforms.empty());
}

TEST(Manifest, UnreadableManifestsGiveNothing) {
    // A single incomplete entry is enough to lose the manifest, even when its version is good.
    const char* unreadable[] = {
        R"({"platforms": {}})",
        R"({"version": "3.1.0", "version": "3.1.1"})",
        R"({"version": "3.1.0", "platforms": {}, "platforms": {}})",
        R"({"version": "3.1.0", "platforms": {"linux-x86_64": {"url": "https://x"}}})",
        R"({"version": "3.1.0", "platforms": {"linux-x86_64": {"signature": "s", "url": "u",
            "url": "v"}}})",
        R"({"version": "3.1.0", "platforms": null})",
        R"(["3.1.0"])",
        "not json",
    };
    for (const char* text : unreadable) EXPECT_FALSE(parse_manifest(text)) << text;
}

}  // namespace
}  // namespace tovrin::updater
