/*
 * Checks how modlist JSON becomes a list ready for use: switched-off entries dropped, config files
 * gathered from two shapes, config names made safe, and lists read from disk. The list tests parse
 * inline JSON and compare the resulting entries, the file tests go through a temporary folder, and
 * the name rules are called directly. The two id helpers flatten a list to strings, with "-" for
 * an entry without an id, so one comparison covers content and order.
 */
#include "core/modlists/format/saved_modlist.h"

#include <gtest/gtest.h>

#include "core/modlists/format/modlist_file.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/format/packed_config.h"
#include "support/temp_dir.h"

namespace tovrin::modlists {
namespace {

// Takes the value without checking for an error, so it suits only texts that are expected to
// parse.
Modlist parsed(std::string_view text) { return parse_modlist_text(text).value(); }

std::vector<std::string> ids_of(const Modlist& list) {
    std::vector<std::string> ids;
    // value_or returns a vector by value, which the range-for keeps alive for the whole loop. A
    // list without a mods key gives no ids.
    for (const ModlistMod& mod : list.mods.value_or(std::vector<ModlistMod>{}))
        ids.push_back(mod.modId.value_or("-"));
    return ids;
}

std::vector<std::string> config_ids_of(const Modlist& list) {
    std::vector<std::string> ids;
    for (const ModlistConfig& c : list.configurations.value_or(std::vector<ModlistConfig>{}))
        ids.push_back(c.modId.value_or("-"));
    return ids;
}

TEST(DropInactiveEntries, RemovesSwitchedOffEntriesAndTheirOwnConfigs) {
    // C has no isActive and counts as active. D appears twice in different letter case, once on
    // and once off, and the active one is enough to keep its config. The padded " b " must still
    // match the switched-off B.
    Modlist list = parsed(R"({"mods": [
        {"modId": "A", "isActive": true}, {"modId": "B", "isActive": false}, {"modId": "C"},
        {"modId": "D", "isActive": true}, {"modId": "d", "isActive": false}],
      "configurations": [{"modId": "a", "content": "1"}, {"modId": " b ", "content": "2"},
        {"modId": "C", "content": "3"}, {"modId": "D", "content": "4"},
        {"modId": "E", "content": "5"}, {"content": "6"}]})");
    drop_inactive_entries(list);
    EXPECT_EQ(ids_of(list), (std::vector<std::string>{"A", "C", "D"}));
    // B's file goes; D is still listed; E was never listed; the one without an id stays.
    EXPECT_EQ(config_ids_of(list), (std::vector<std::string>{"a", "C", "D", "E", "-"}));

    // With its only entry off, mods stays present but empty, while configurations becomes absent
    // once its last item is removed.
    Modlist all_off = parsed(R"({"mods": [{"modId": "A", "isActive": false}],
                                 "configurations": [{"modId": "A", "content": "1"}]})");
    drop_inactive_entries(all_off);
    ASSERT_TRUE(all_off.mods);
    EXPECT_TRUE(all_off.mods->empty());
    EXPECT_EQ(all_off.configurations, std::nullopt);

    Modlist nothing_off = parsed(R"({"mods": [{"modId": "A"}], "configurations": []})");
    drop_inactive_entries(nothing_off);
    ASSERT_TRUE(nothing_off.configurations);  // stays present and empty
}

TEST(ModlistConfigs, OlderShapeFirstThenConfigurationsWithoutRepeats) {
    // 801 repetitive characters, enough for the encoder to choose the packed form. The assertion
    // on the prefix guards the case: without it, entry p would only test plain text.
    const std::string packed = encode_br64(std::string(400, 'x') + "\n" + std::string(400, 'y'));
    ASSERT_TRUE(packed.starts_with("br64:"));
    const Modlist list = parsed(R"({"mods": [
        {"modId": "X", "configurationFileName": "x.yml", "configurationContent": "old"},
        {"modId": "p", "configurationContent": ")" +
                                packed + R"("},
        {"modId": "e", "configurationContent": ""}],
      "configurations": [
        {"modId": "x", "fileName": "new.json", "content": "new"},
        {"modId": "q", "fileName": "Sub/Dir/q.JSON", "relativePath": "  ", "content": "q"},
        {"modId": "q", "fileName": "Sub/Dir/q.JSON", "content": "q"},
        {"modId": "q", "fileName": "q.json", "relativePath": "a/q.json", "content": "q"},
        {"modId": "n", "fileName": "n.json"}]})");
    // Nine candidates give four configs. The old content of X yields to the newer entry for x, e
    // is empty and n has no content. The second q repeats the first, because a blank relativePath
    // counts as absent, while the third q has a real path and stays.
    const auto configs = modlist_configs(list);
    ASSERT_EQ(configs.size(), 4u);
    // p has no file name, so its id supplies "p.json", and the packed text comes back unpacked.
    EXPECT_EQ(configs[0], (ModlistConfig{"p", "p.json", std::nullopt,
                                         std::string(400, 'x') + "\n" + std::string(400, 'y')}));
    EXPECT_EQ(configs[1], (ModlistConfig{"x", "new.json", std::nullopt, "new"}));
    EXPECT_EQ(configs[2], (ModlistConfig{"q", "q.JSON", std::nullopt, "q"}));
    EXPECT_EQ(configs[3], (ModlistConfig{"q", "q.json", "a/q.json", "q"}));
}

TEST(LegacyConfigFileName, KeepsConfigExtensionsAndMakesNamesSafe) {
    struct Case {
        std::optional<std::string> file_name;
        const char* mod_id;
        const char* expected;
    };
    // Folders are cut at either kind of slash and a colon becomes "_". The extension of
    // "notes.txt" is replaced, but ".json" counts as a bare stem and gains a second ".json". An id
    // of only dots leaves nothing usable, so the name falls back to "modconfig".
    const Case cases[] = {
        {std::nullopt, "carryon", "carryon.json"},
        {"settings.yaml", "carryon", "settings.yaml"},
        {"Sub/Dir/Client.YML", "carryon", "Client.YML"},
        {"a\\b\\c.yml", "carryon", "c.yml"},
        {"notes.txt", "carryon", "notes.json"},
        {"config.", "carryon", "config.json"},
        {".json", "carryon", ".json.json"},
        {"  ", "carryon", "carryon.json"},
        {"a:b.json", "carryon", "a_b.json"},
        {std::nullopt, "...", "modconfig.json"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(legacy_config_file_name(c.file_name, c.mod_id), c.expected)
            << c.file_name.value_or("(none)");
}

TEST(PathHasExtension, ComparesTheLastExtensionIgnoringCase) {
    EXPECT_TRUE(path_has_extension("Lists/Mine.JSON", "json"));
    EXPECT_TRUE(path_has_extension("Lists/a.b.pdf", "PDF"));
    // A name that starts with its only dot has no extension, so ".json" is all stem, as the stem
    // checks below also expect.
    EXPECT_FALSE(path_has_extension("Lists/.json", "json"));
    EXPECT_FALSE(path_has_extension("Lists/Mine", "json"));
    EXPECT_EQ(file_stem_text("a/b.c.json"), "b.c");
    EXPECT_EQ(file_stem_text("a/.json"), ".json");
    EXPECT_EQ(file_stem_text(".."), "..");
}

TEST(ReadModlistFile, JsonFilesTakeTheirStemWhenNamelessAndErrorsNameThePath) {
    testing::TempDir dir;
    const auto nameless = dir.write("My List.json", R"({"name": "  ", "mods": []})");
    EXPECT_EQ(read_modlist_file(nameless)->name, "My List");
    const auto named = dir.write("x.json", R"({"name": "Kept"})");
    EXPECT_EQ(read_modlist_file(named)->name, "Kept");

    // Valid JSON whose root is an array, so the failure is a parse error rather than an I/O error.
    const auto broken = dir.write("broken.json", "[1]");
    const auto error = read_modlist_file(broken);
    ASSERT_FALSE(error.ok());
    EXPECT_EQ(display_core_error(error.error()),
              "Could not parse " + broken.string() + ": The file is not a modlist.");
    EXPECT_TRUE(read_modlist_file(dir / "missing.json").error().is_io());
    // A lone E9 byte is not valid UTF-8, and such a file is reported as an I/O error, not as
    // broken JSON.
    const auto latin1 = dir.write("latin1.json", "{\"name\": \"caf\xE9\"}");
    EXPECT_TRUE(read_modlist_file(latin1).error().is_io());

    const auto saved = dir.write("saved.json", R"({"mods": [{"modId": "a", "isActive": false}]})");
    // The same file read two ways: loading a saved modlist drops the switched-off entry, while the
    // plain read keeps it.
    EXPECT_TRUE(load_saved_modlist_file(saved)->mods->empty());
    EXPECT_EQ(read_modlist_file(saved)->mods->size(), 1u);
}

}  // namespace
}  // namespace tovrin::modlists
