// Conversion of Mod DB objects into records, the dates, the character references and the
// changelog text, and release compatibility.
#include <gtest/gtest.h>

#include "core/describe/json.h"
#include "core/moddb/compatibility.h"
#include "core/moddb/html_text.h"
#include "core/moddb/mod_dates.h"
#include "core/moddb/records.h"

namespace tovrin::moddb {
namespace {

using json::Json;
// Expected addresses join this base and a relative path with exactly one slash, whether the path
// begins with one ("/files/asset/1/logo.png") or not ("files/logo.png").
constexpr std::string_view base = "https://mods.example";

TEST(ModDbRecords, CatalogueItemsInTheirOldAndNewForms) {
    // An old reply: ids and counts as strings, no modidstrs, no name.
    const auto old = read_list_entry(Json::parse(R"({"modid":"1234","downloads":"17"})"), base);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->numericId, 1234u);
    EXPECT_EQ(old->modId, "1234");
    EXPECT_EQ(old->name, "1234");
    EXPECT_EQ(old->downloads, 17u);
    EXPECT_TRUE(old->modIds.empty());

    const auto entry = read_list_entry(Json::parse(R"({
        "modid": 5000000000, "assetid": 0, "modidstrs": ["", " CarryOn ", "carryon"],
        "name": "Carry On", "summary": "Carry &amp; stack &lt;chests&gt;", "tags": [""],
        "logo": "/files/asset/1/logo.png", "urlalias": null, "side": null,
        "lastreleased": "2024-05-03 12:34:56"})"), base);
    ASSERT_TRUE(entry);
    // An id above the 32-bit range is clamped to the maximum, not wrapped: 5000000000 becomes
    // 4294967295, where wrapping would give 705032704, another mod's possible id.
    EXPECT_EQ(entry->numericId, 4294967295u);
    // An assetid of 0 counts as absent.
    EXPECT_FALSE(entry->assetId);
    EXPECT_EQ(entry->modId, "CarryOn");
    // Blank ids are dropped and the rest trimmed, but spellings that differ only in case both
    // stay. The first one left becomes modId.
    EXPECT_EQ(entry->modIds, (std::vector<std::string>{"CarryOn", "carryon"}));
    EXPECT_EQ(entry->summary, "Carry & stack <chests>");
    EXPECT_TRUE(entry->tags.empty()) << "an untagged mod has no tag";
    EXPECT_EQ(entry->logoUrl, "https://mods.example/files/asset/1/logo.png");
    EXPECT_FALSE(entry->urlAlias);
    EXPECT_EQ(entry->lastReleasedMs, 1714739696000.0);

    // A negative number is clamped to 0 and the entry survives; a modid that is no number, or is
    // missing, gives no entry at all.
    EXPECT_EQ(read_list_entry(Json::parse(R"({"modid":-5})"), base)->numericId, 0u);
    EXPECT_FALSE(read_list_entry(Json::parse(R"({"modid":"x"})"), base));
    EXPECT_FALSE(read_list_entry(Json::parse(R"({"name":"no id"})"), base));
    EXPECT_FALSE(read_list_entry(Json::parse(R"J({"modid":1,"logo":"javascript:alert(1)"})J"), base)
                     ->logoUrl);
    // A logo naming a folder is the older replies' "no logo".
    EXPECT_FALSE(read_list_entry(Json::parse(R"({"modid":1,"logo":"files/asset/3357/"})"), base)
                     ->logoUrl);
    // The logo of a full mod object follows the same rule: a trailing slash means no logo, even in
    // an absolute https address.
    EXPECT_FALSE(mod_logo_url(Json::parse(R"({"logofile":"https://mods.example/files/asset/3357/"})"),
                              base));
}

TEST(ModDbRecords, GameVersionKeepsALargeNegativeTagIdAsText) {
    // The tag id lies far outside 32 bits and is negative, so the numeric clamping used for mod
    // ids would destroy it. Its text must come back digit for digit, since it identifies the
    // version in later requests.
    const auto tag = read_game_version(
        Json::parse(R"({"tagid":-281474976710656,"name":"1.21.0","color":"#CCCCCC"})"));
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->id, "-281474976710656");
    EXPECT_FALSE(read_game_version(Json::parse(R"({"tagid":1})")));
}

TEST(ModDbRecords, Dates) {
    // Times are read as UTC, and the row with +02:00 expects the same instant as the plain time,
    // so an offset does not shift the result. A day past the month's end rolls over: February 2024
    // has 29 days, so the 31st lands on March 2. A month of 13 is refused instead.
    struct Case {
        const char* text;
        std::optional<double> ms;
    } cases[] = {
        {"2024-05-03 12:34:56", 1714739696000.0}, {"2024-05-03T12:34:56Z", 1714739696000.0},
        {"2024-05-03", 1714694400000.0},          {"2024-05-03 12:34:56.5", 1714739696500.0},
        {"2024-05-03 12:34:56+02:00", 1714739696000.0},
        {"2024-02-31", 1709337600000.0},  // March 2
        {"2024-13-01", std::nullopt},     {"03.05.2024", std::nullopt},
        {"2024-05-03-01", std::nullopt},  {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_mod_db_date(c.text), c.ms) << c.text;

    EXPECT_EQ(parse_log_time("26.12.2026 04:00:34 [Notification] rest"),
              parse_log_time("26.12.2026 04:00:34"));
    // Two empty results would also compare equal above, so this shows that the time was really
    // read.
    EXPECT_TRUE(parse_log_time("26.12.2026 04:00:34"));
    // Log times are stricter than Mod DB dates: April 31 is refused here, not rolled over to May
    // 1.
    EXPECT_FALSE(parse_log_time("31.04.2026 00:00:00"));
    EXPECT_FALSE(parse_log_time("26.12.2026 24:00:00"));
    EXPECT_FALSE(parse_log_time("26.12.2026"));
}

TEST(ModDbRecords, CharacterReferences) {
    // Whatever cannot be decoded stays as it was written: unknown names, names in the wrong case,
    // a missing semicolon, a surrogate (D800) or a number beyond Unicode. In "&&lt;" the first
    // ampersand stays literal and reading resumes at the second, which gives "&<".
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a &amp; b", "a & b"},     {"&copy;&#169;&#xA9;", "\u00A9\u00A9\u00A9"},
        {"&bogus; x", "&bogus; x"}, {"& b", "& b"},
        {"tail &amp", "tail &amp"}, {"&LT;", "&LT;"},
        {"&#xD800;", "&#xD800;"},   {"&#99999999999;", "&#99999999999;"},
        {"&&lt;", "&<"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode_html_entities(c.in), c.out) << c.in;
}

TEST(ModDbRecords, ChangelogText) {
    // Markup that leaves no visible text gives nullopt, not an empty string. Paragraphs are parted
    // by one blank line, nested items are indented by two spaces, and blank lines at the end are
    // cut. A "<" followed by a space opens no tag, so "x < y" is kept.
    struct Case {
        const char* html;
        std::optional<std::string> text;
    } cases[] = {
        {"<p>One.</p><p>Two.</p>", "One.\n\nTwo."},
        {"<ul><li>Outer<ul><li>a</li><li>b</li></ul></li></ul>",
         "\u2022 Outer\n  \u25E6 a\n  \u25E6 b"},
        {"a<br>b<br/>c", "a\nb\nc"},
        {"<!-- only a comment -->", std::nullopt},
        {"<style>p { color: red }</style>", std::nullopt},
        {"<SCRIPT>x()</Script>after", "after"},
        {"a &lt; b &amp; c   d\n e", "a < b & c d e"},
        {"a \u00A0 b", "a  b"},
        {"a &nbsp; b", "a  b"},
        {"x < y", "x < y"},
        {"<p>a</p><p></p><p></p><br><br>", "a"},
        {"<ul><li>   spaced</li></ul>", "\u2022 spaced"},
        {"   ", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(html_to_text(c.html), c.text) << c.html;
}

TEST(ModDbRecords, ReleasesScreenshotsAndLinks) {
    const Json mod = Json::parse(R"J({
        "assetid": 3012, "urlalias": " ", "name": "Tidy", "logofile": "files/logo.png",
        "homepageurl": "javascript:alert(1)", "sourcecodeurl": "https://git.example/tidy",
        "wikiurl": "ftp://x", "issuetrackerurl": "HTTPS://X",
        "screenshots": [{"fileid": 0, "mainfile": "https://a/0.png"},
                        {"fileid": 12, "mainfile": "https://a/12.png", "thumbnailfilename": "t.png"},
                        {"mainfile": "https://a/n.png"}, {"mainfile": "ftp://a/x.png"},
                        {"fileid": 13, "mainfile": "https://a/shots.zip"}],
        "releases": [
            {"modversion": "2.0.0", "mainfile": "https://f/2.zip?dl=tidy 2.zip", "tags": ["1.22.0"]},
            {"version": "1.0.0", "mainfile": "/download?fileid=7", "tags": ["v1.21.0"],
             "changelog": "<p>Fixed</p>", "created": "2024-05-03"},
            {"modversion": "0.9", "mainfile": "HTTPS://F/0.9.zip"},
            {"modversion": "0.8", "mainfile": "", "tags": ["1.21.0"]},
            {"modversion": "0.5", "mainfile": "https://f/0.5.zip", "tags": ["0.0.0"]},
            {"mainfile": "https://f/none.zip"}, 7]})J");
    const auto info = read_mod_info("Tidy", mod, std::string("1.21.0"), false, 5.0, base);
    // The blank urlalias does not count, so the page address falls back to the assetid.
    EXPECT_EQ(info.pageUrl, "https://mods.example/show/mod/3012");
    EXPECT_EQ(info.logoUrl, "https://mods.example/files/logo.png");
    EXPECT_FALSE(info.homepageUrl);
    EXPECT_EQ(info.sourceCodeUrl, "https://git.example/tidy");
    EXPECT_FALSE(info.wikiUrl);
    EXPECT_FALSE(info.issueTrackerUrl);
    // A fileid of 0 drops a screenshot while a missing fileid does not, and the ftp one is
    // refused. That leaves 12, n.png and 13.
    ASSERT_EQ(info.screenshots.size(), 3u);
    EXPECT_EQ(info.screenshots[0].url, "https://a/12.png");
    // Unlike the logo, a bare thumbnail name is not resolved against the base.
    EXPECT_FALSE(info.screenshots[0].thumbnailUrl);
    EXPECT_EQ(info.screenshots[2].url, "https://a/shots.zip");  // kept; only its thumbnail fails
    // A release without a file ("") is dropped; one without versions ("0.0.0") suits no target.
    ASSERT_EQ(info.releases.size(), 3u);
    EXPECT_EQ(info.releases[0].downloadUrl, "https://f/2.zip?dl=tidy 2.zip");
    EXPECT_FALSE(info.releases[0].compatible);
    EXPECT_EQ(info.releases[1].downloadUrl, "https://mods.example/download?fileid=7");
    EXPECT_TRUE(info.releases[1].compatible);
    EXPECT_EQ(info.releases[1].changelog, "Fixed");
    EXPECT_EQ(info.releases[2].version, "0.5");
    EXPECT_TRUE(info.releases[2].gameVersions.empty()) << "the Mod DB's 0.0.0 is no game version";
    EXPECT_FALSE(info.releases[2].compatible);
    // Release 0 is tagged 1.22.0 and does not suit 1.21.0; release 1 does, because the "v" in its
    // tag is ignored.
    EXPECT_EQ(info.latestCompatibleIndex, 1u);
    EXPECT_EQ(info.fetchedMs, 5.0);

    const auto any = read_mod_info("Tidy", mod, std::nullopt, false, 5.0, base);
    // Without a target, the first release is taken.
    EXPECT_EQ(any.latestCompatibleIndex, 0u);
    const auto alias = read_mod_info("x", Json::parse(R"({"urlalias":"tidy"})"), {}, false, 0, base);
    EXPECT_EQ(alias.pageUrl, "https://mods.example/tidy");
    // A value that is no object gives an empty record, not a failure.
    const auto nothing = read_mod_info("x", Json(42), {}, false, 0, base);
    EXPECT_TRUE(nothing.releases.empty());
    EXPECT_FALSE(nothing.latestCompatibleIndex);
}

TEST(ModDbRecords, ReleaseCompatibility) {
    struct Case {
        std::vector<std::string> tags;
        std::optional<std::string> target;
        // Expected answer when the last argument is false: sharing the first two version parts is
        // enough, so tag 1.21.1 suits 1.21.3. Tags are not ends of a range: 1.19.8 and 1.21.0
        // together do not cover 1.20.5.
        bool loose;
        // Expected answer when it is true. A two-part tag still covers its patches (1.21 suits
        // 1.21.3), but not the reverse. A release candidate's tag does not suit the final version,
        // while the final version's tag suits the candidate.
        bool exact;
    } cases[] = {
        {{"1.21"}, "1.21.3", true, true},
        {{"1.21.0"}, "1.21", true, false},
        {{"1.21.1"}, "1.21.3", true, false},
        {{"v1.21.0"}, "1.21.0", true, true},
        {{"1.21.0-rc.2"}, "1.21.0", true, false},
        {{"1.21.0"}, "1.21.0-rc.2", true, true},
        {{"1.19.8", "1.21.0"}, "1.20.5", false, false},
        {{}, std::nullopt, true, true},
        {{}, "1.21.0", false, false},
        {{"x"}, "latest-ish", true, true},  // a target without digits matches everything
        {{"stable"}, "1.21.0", false, false},
        {{" ", ""}, "1.21.0", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(release_supports_version(c.tags, c.target, false), c.loose)
            << c.target.value_or("none");
        EXPECT_EQ(release_supports_version(c.tags, c.target, true), c.exact)
            << c.target.value_or("none");
    }

    DetectedEnvironment environment;
    // "latest", in any case, lifts the restriction, so the 1.2.0 release is chosen although the
    // game is 1.21.0.
    environment.settings.target_game_version = "LaTeSt";
    environment.game_version = "1.21.0";
    const auto mod = Json::parse(
        R"({"releases":[{"modversion":"1","mainfile":"https://f/1.zip","tags":["1.2.0"]}]})");
    EXPECT_EQ(release_for_target_game(mod, 1, "m", environment, base)->latestCompatibleIndex, 0u);
    // With no target set, the detected game version decides. Parts are compared whole: 1.2 is no
    // match for 1.21, though its text is a prefix.
    environment.settings.target_game_version.reset();
    EXPECT_FALSE(release_for_target_game(mod, 1, "m", environment, base)->latestCompatibleIndex);
    // A null record gives no result at all, unlike the empty record that read_mod_info makes from
    // a non-object.
    EXPECT_FALSE(release_for_target_game(Json(), 1, "m", environment, base));
}

}  // namespace
}  // namespace tovrin::moddb
