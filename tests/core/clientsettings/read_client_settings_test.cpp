/*
 * Checks how a data folder's clientsettings.json becomes a ClientSettings value with a document,
 * two mod lists and a found flag. Reads end in one of three ways. A usable file sets found. A
 * missing file or one that doesn't parse still reads successfully, with found unset and, in the
 * second case, a parse failure kept in the result. A file that can't be read as text at all is an
 * error. The last test looks up single strings in a document that was read.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/clientsettings/client_settings.h"
#include "support/named_pipe.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using testing::TempDir;
using Strings = std::vector<std::string>;

// For tests that expect the read itself to succeed, which includes files that don't parse. A
// failed read is recorded and an empty value returned, so the test goes on instead of touching a
// result that holds no value.
ClientSettings read_ok(const TempDir& dir) {
    auto read = read_client_settings(dir.path());
    EXPECT_TRUE(read.ok()) << (read.ok() ? "" : read.error().text());
    return read.ok() ? std::move(read).value() : ClientSettings{};
}

TEST(ReadClientSettings, UsableFilesAndTheirLists) {
    // One file text and what must come out of it. The name only labels failures.
    struct Case {
        const char* name;
        const char* text;
        bool found;
        Strings disabled;
        Strings mod_paths;
    };
    // Keys match in any letter case, but an exact spelling wins over another one wherever it
    // stands in the file. Items that are no strings are dropped and the rest kept as written: [1,"
    // a ",null] gives the single entry " a " with its blanks. A list of the wrong type reads as
    // empty and is no parse failure.
    const std::vector<Case> cases = {
        {"strict",
         R"({"stringListSettings":{"disabledMods":["a","b@1.0"],"modPaths":["Mods"]}})",
         true,
         {"a", "b@1.0"},
         {"Mods"}},
        {"json5 with comments",
         "// the game's\n{stringListSettings: {disabledMods: ['x',],},}\n",
         true,
         {"x"},
         {}},
        {"byte-order marks",
         "\xEF\xBB\xBF\xEF\xBB\xBF{\"stringListSettings\":{\"modPaths\":[\"p\"]}}",
         true,
         {},
         {"p"}},
        {"other tools' spelling",
         R"({"StringListSettings":{"DisabledMods":["c"],"MODPATHS":["q"]}})",
         true,
         {"c"},
         {"q"}},
        {"exact key before another spelling",
         R"({"StringListSettings":{"disabledMods":["old"]},"stringListSettings":{"disabledMods":["new"]}})",
         true,
         {"new"},
         {}},
        {"only strings, untrimmed",
         R"({"stringListSettings":{"disabledMods":[1," a ",null]}})",
         true,
         {" a "},
         {}},
        {"lists of the wrong type",
         R"({"stringListSettings":{"disabledMods":"a","modPaths":{}}})",
         true,
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no file of an earlier case can be read by mistake.
        const TempDir dir;
        dir.write("clientsettings.json", c.text);
        const ClientSettings settings = read_ok(dir);
        EXPECT_EQ(settings.found, c.found);
        EXPECT_FALSE(settings.parse_failure.has_value());
        EXPECT_EQ(settings.disabled_mods, c.disabled);
        EXPECT_EQ(settings.mod_paths, c.mod_paths);
        // The result remembers the folder it came from; saving takes only the settings and no
        // path.
        EXPECT_EQ(settings.data_folder, dir.path());
        if (!c.found) {
            EXPECT_EQ(settings.document, default_client_settings_document());
        }
    }
}

TEST(ReadClientSettings, MissingFileGivesTheDefaultDocument) {
    const TempDir dir;
    const ClientSettings settings = read_ok(dir);
    EXPECT_FALSE(settings.found);
    // Comparing the compact text fixes the order of the sections as well as their content.
    EXPECT_EQ(json::write_compact(settings.document),
              R"({"boolSettings":{},"intSettings":{},"floatSettings":{},"stringSettings":{},)"
              R"("stringListSettings":{"disabledMods":[],"modPaths":[]}})");
}

TEST(ReadClientSettings, TextThatParsesNeitherWayIsKeptAsAParseFailure) {
    const TempDir dir;
    // The bare word and the unclosed braces break the lenient syntax as well as strict JSON.
    const auto file = dir.write("clientsettings.json", "{\"boolSettings\": {\n  oops\n");
    const ClientSettings settings = read_ok(dir);
    // The file exists, yet found is false: the flag means that usable settings were read, not that
    // a file is there.
    EXPECT_FALSE(settings.found);
    EXPECT_TRUE(settings.disabled_mods.empty());
    ASSERT_TRUE(settings.parse_failure.has_value());
    // Only the start is compared, because the rest is the parser's own wording.
    EXPECT_TRUE(
        settings.parse_failure->text().starts_with("Could not parse " + file.string() + ": "))
        << settings.parse_failure->text();
}

TEST(ReadClientSettings, ATopLevelThatIsNoObjectIsAParseFailure) {
    // Each text is valid JSON, so the parser accepts it and the refusal comes from the check of
    // the top level. An array around a proper settings object doesn't count either.
    for (const char* text : {"[]", "[{\"stringListSettings\":{}}]", "null", "42", "\"x\""}) {
        SCOPED_TRACE(text);
        const TempDir dir;
        const auto file = dir.write("clientsettings.json", text);
        const ClientSettings settings = read_ok(dir);
        EXPECT_FALSE(settings.found);
        // The default document stands in, so code using the settings still has an object to work
        // on.
        EXPECT_EQ(settings.document, default_client_settings_document());
        ASSERT_TRUE(settings.parse_failure.has_value());
        EXPECT_EQ(settings.parse_failure->text(),
                  "Could not parse " + file.string() + ": the top level is not an object");
    }
}

TEST(ReadClientSettings, ANamedPipeInPlaceOfTheFileIsAnIoErrorAtOnce) {
    const TempDir dir;
    // Opening a pipe for reading normally waits until something opens it for writing, and nothing
    // here does. The reader has to notice that it is no regular file without waiting on it.
    const testing::NamedPipe pipe(dir / "clientsettings.json");
    // The lambda holds its own copy of the path, so a read that outlasts the time limit doesn't
    // depend on the test's folder object.
    const auto read = testing::returns_within(
        std::chrono::seconds(5), [folder = dir.path()] { return read_client_settings(folder); });
    ASSERT_TRUE(read.has_value()) << "the read blocked";
    ASSERT_FALSE(read->ok());
    EXPECT_EQ(read->error().text(),
              "I/O error at " + pipe.path().string() + ": not a regular file");
}

TEST(ReadClientSettings, UnreadableTextIsAnIoErrorAtTheFile) {
    const TempDir dir;
    // The byte FF never occurs in UTF-8. Such a file gives an error instead of a parse failure, so
    // no settings come back at all.
    const auto file = dir.write("clientsettings.json", "{\"a\": \"\xFF\"}");
    const auto read = read_client_settings(dir.path());
    ASSERT_FALSE(read.ok());
    EXPECT_TRUE(read.error().is_io());
    EXPECT_TRUE(read.error().text().starts_with("I/O error at " + file.string() + ": "));
}

TEST(ClientStringSetting, TrimsAndRefusesWhatIsNoName) {
    const TempDir dir;
    dir.write("clientsettings.json",
              R"({"stringSettings":{"playername":"  ","playeruid":" Tyron ","count":3},)"
              R"("StringSettings":{"other":"x"}})");
    const ClientSettings settings = read_ok(dir);
    // Only blanks remain nothing after trimming, so the result is the same as for a missing name.
    EXPECT_EQ(client_string_setting(settings, "playername"), std::nullopt);
    EXPECT_EQ(client_string_setting(settings, "playeruid"), "Tyron");
    // The setting's own name is matched in any letter case too.
    EXPECT_EQ(client_string_setting(settings, "PlayerUID"), "Tyron");
    // A number isn't turned into text.
    EXPECT_EQ(client_string_setting(settings, "count"), std::nullopt);
    EXPECT_EQ(client_string_setting(settings, "missing"), std::nullopt);
    EXPECT_EQ(client_string_setting(settings, "other"), std::nullopt);  // exact stringSettings wins

    // A document that is no object must give no value instead of failing on the lookup.
    ClientSettings no_strings;
    no_strings.document = json::Json::array();
    EXPECT_EQ(client_string_setting(no_strings, "playername"), std::nullopt);
}

}  // namespace
}  // namespace tovrin
