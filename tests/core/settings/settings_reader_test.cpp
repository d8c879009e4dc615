// The strict rules of the settings reader: what fails a file, and what it accepts.
#include <gtest/gtest.h>

#include "core/settings/settings_json.h"

namespace tovrin {
namespace {

// One text that must be refused, with the exact reason. The place is kept apart because the
// error's text() appends it to the message.
struct Malformed {
    const char* what;
    const char* text;
    const char* message;  // the reader's message, before its place
};

TEST(SettingsReader, OneWrongValueFailsTheWholeFile) {
    const Malformed cases[] = {
        {"null text", R"({"theme":null})", "invalid type: null, expected a string"},
        {"null bool", R"({"closeAfterLaunch":null})", "invalid type: null, expected a boolean"},
        {"null count", R"({"maxDataBackups":null})", "invalid type: null, expected u32"},
        {"null list", R"({"favouriteMods":null})", "invalid type: null, expected a sequence"},
        {"null usage", R"({"modUsage":null})", "invalid type: null, expected struct UsageState"},
        {"string bool", R"({"offlineMode":"true"})",
         "invalid type: string \"true\", expected a boolean"},
        {"number bool", R"({"offlineMode":1})", "invalid type: integer `1`, expected a boolean"},
        {"whole with point", R"({"maxDataBackups":5.0})",
         "invalid type: floating point `5.0`, expected u32"},
        {"exponent", R"({"modCacheLimitMb":1e3})",
         "invalid type: floating point `1e3`, expected u32"},
        {"negative zero", R"({"schemaVersion":-0})",
         "invalid type: floating point `-0`, expected u32"},
        {"negative", R"({"schemaVersion":-1})", "invalid value: integer `-1`, expected u32"},
        {"above u32", R"({"modCacheLimitMb":4294967296})",
         "invalid value: integer `4294967296`, expected u32"},
        {"count as text", R"({"maxDataBackups":"3"})", "invalid type: string \"3\", expected u32"},
        {"number as text", R"({"gameDirectory":5})",
         "invalid type: integer `5`, expected a string"},
        {"list element", R"({"updateExclusions":["a",2]})",
         "invalid type: integer `2`, expected a string"},
        {"map value", R"({"skippedModVersions":{"a":null}})",
         "invalid type: null, expected a string"},
        {"list as map", R"({"customPalette":[]})", "invalid type: sequence, expected a map"},
        {"profile not object", R"({"profiles":["Default"]})",
         "invalid type: string \"Default\", expected struct Profile"},
        {"profile value", R"({"profiles":[{"gameDirectory":true}]})",
         "invalid type: boolean `true`, expected a string"},
        {"counted text", R"({"modUsage":{"counted":[1,"2"]}})",
         "invalid type: string \"2\", expected f64"},
        {"mods negative", R"({"modUsage":{"mods":{"a|1|1":-1}}})",
         "invalid value: integer `-1`, expected u32"},
        {"top-level array", R"([])", "invalid type: sequence, expected struct Settings"},
        {"top-level text", R"("x")", "invalid type: string \"x\", expected struct Settings"},
        {"known key twice", R"({"theme":"dark","theme":"light"})", "duplicate field `theme`"},
        {"twice through an escape", R"({"theme":"dark","th\u0065me":"light"})",
         "duplicate field `theme`"},
        {"twice in a profile", R"({"profiles":[{"name":"a","name":"b"}]})",
         "duplicate field `name`"},
        {"twice in modUsage", R"({"modUsage":{"counted":[],"counted":[]}})",
         "duplicate field `counted`"},
    };
    for (const auto& c : cases) {
        const auto result = read_settings_text(c.text);
        // The check stops the test at the first text that is accepted, because there is no error
        // to read from a result that is ok.
        ASSERT_FALSE(result.ok()) << c.what;
        EXPECT_EQ(result.error().message, c.message) << c.what;
        // Lines are counted from 1, so 0 would mean that the error carries no place.
        EXPECT_NE(result.error().line, 0u) << c.what;
    }
}

TEST(SettingsReader, SyntaxErrorsAreTheJsonReadersWithTheirPlace) {
    // In turn: a comma before the closing brace, text after the end, nothing at all, an object
    // that is not closed, and a byte order mark. The mark is a fault at this level because
    // removing it belongs to loading the file.
    for (const char* text : {"{\"theme\":\"dark\",}", "{} x", "", "{\"a\":1", "\xEF\xBB\xBF{}"}) {
        const auto result = read_settings_text(text);
        ASSERT_FALSE(result.ok()) << text;
        EXPECT_NE(result.error().text().find(" at line "), std::string::npos) << text;
    }
}

TEST(SettingsReader, FaultIsPlacedAtItsLineAndColumn) {
    const auto result = read_settings_text(
        "{\r\n  \"theme\": \"\xC3\xA9\",\n  \"profiles\": [{\n"
        "    \"name\": \"a\", \"name\": \"b\"}]}");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().text(), "duplicate field `name` at line 4 column 18");
}

TEST(SettingsReader, MissingAndNullOptionalTextsAreNothing) {
    // gameDirectory is null and the top-level dataDirectory is missing; both must read as nothing.
    // The profile mixes the two forms in the same way.
    const auto result = read_settings_text(
        R"({"gameDirectory":null,"profiles":[{"name":"p","dataDirectory":null}]})");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->game_directory, std::nullopt);
    EXPECT_EQ(result->data_directory, std::nullopt);
    ASSERT_EQ(result->profiles.size(), 1u);
    EXPECT_EQ(result->profiles[0], (Profile{"p", {}, {}, {}, {}}));
    // On writing, the difference between missing and null is gone: both keys appear with null.
    EXPECT_NE(settings_json(*result).find(R"("gameDirectory":null,"dataDirectory":null,)"),
              std::string::npos);
}

TEST(SettingsReader, EmptyObjectIsTheDefaults) {
    // White space around and inside the object is accepted, and every key that is absent takes its
    // default.
    const auto result = read_settings_text(" {\n} \n");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(*result, default_settings());
}

TEST(SettingsReader, CountsAcceptTheWholeU32Range) {
    // 0 and 4294967295 are the two ends of the u32 range and must both pass. In the mods map "a"
    // appears twice, and the later 3 replaces the 0 without an error.
    const auto result = read_settings_text(
        R"({"schemaVersion":0,"maxDataBackups":4294967295,"modUsage":{"longSessions":5,)"
        R"("mods":{"a":0,"b":4294967295,"a":3},"counted":[1,2.5,-3,18446744073709551615]}})");
    ASSERT_TRUE(result.ok()) << result.error().text();
    EXPECT_EQ(result->schema_version, 0u);
    EXPECT_EQ(result->max_data_backups, 4294967295u);
    EXPECT_EQ(result->mod_usage.long_sessions, 5u);
    EXPECT_EQ(result->mod_usage.mods,
              (std::map<std::string, std::uint32_t>{{"a", 3}, {"b", 4294967295u}}));
    // Counted values are doubles, so whole numbers, fractions and negative ones are all accepted.
    // 18446744073709551615 does not fit a double exactly, but the literal on this line is rounded
    // the same way, so the two compare equal.
    EXPECT_EQ(result->mod_usage.counted, (std::vector<double>{1, 2.5, -3, 18446744073709551615.0}));
}

TEST(SettingsReader, UnknownKeysAreKeptAtTheTopAndDroppedInside) {
    // Key names are matched with their case, so "Theme" is an unknown key and the theme keeps its
    // default "darkVs".
    const auto result = read_settings_text(
        R"({"b":1,"Theme":"light","a":{"y":1,"x":2},"b":[2],)"
        R"("profiles":[{"name":"p","colour":"red"}],"modUsage":{"prompted":true}})");
    ASSERT_TRUE(result.ok()) << result.error().text();
    // A reader that ignored case would give "light" here.
    EXPECT_EQ(result->theme, "darkVs");
    // "b" keeps the place of its first appearance but has the value of its last, [2]. The order is
    // that of the file, not the alphabet, also inside "a".
    EXPECT_EQ(json::write_compact(result->unknown_fields),
              R"({"b":[2],"Theme":"light","a":{"y":1,"x":2}})");
    // The keys "colour" and "prompted" sit inside a profile and inside modUsage, where nothing
    // holds unknown keys, so the next save loses them.
    const std::string page = settings_json(*result);
    EXPECT_EQ(page.find("colour"), std::string::npos);
    EXPECT_EQ(page.find("prompted"), std::string::npos);
    EXPECT_NE(
        page.find(R"("legacyShortcutImported":false,"b":[2],"Theme":"light","a":{"y":1,"x":2}})"),
        std::string::npos);
}

TEST(SettingsReader, RepeatedUnknownKeysAreNoErrorAnywhere) {
    // Only known keys may not repeat; unknown ones, map keys and keys inside kept values may.
    const auto result =
        read_settings_text(R"({"x":1,"x":2,"customPalette":{"--a":"1","--a":"2"},)"
                           R"("profiles":[{"note":1,"note":2}],"y":{"k":1,"k":2}})");
    ASSERT_TRUE(result.ok()) << result.error().text();
    // The last value wins for a repeated map key, and the line below shows the same for unknown
    // keys, both at the top and inside a kept object.
    EXPECT_EQ(result->custom_palette.at("--a"), "2");
    EXPECT_EQ(json::write_compact(result->unknown_fields), R"({"x":2,"y":{"k":2}})");
}

}  // namespace
}  // namespace tovrin
