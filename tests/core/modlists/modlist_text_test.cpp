/*
 * Checks reading and writing of the modlist text format. Text goes through parse_modlist_text,
 * which accepts strict JSON or JSON5, lowers the first letter of keys and then checks types
 * strictly; write_modlist_json turns a list back into one fixed layout. Several tests send a list
 * through both and compare the result, so a change to one side usually needs the other to follow.
 * The last two tests cover helpers for icon names and for entries that repeat a mod id.
 */
#include "core/modlists/format/modlist_text.h"

#include <gtest/gtest.h>

#include "core/modlists/format/modlist_entries.h"
#include "core/modlists/format/packed_config.h"

namespace tovrin::modlists {
namespace {

// A failed read is recorded without stopping the test, and the caller gets an empty list. Callers
// that look inside optional members then depend on the text having been read.
Modlist parsed(std::string_view text) {
    auto list = parse_modlist_text(text);
    EXPECT_TRUE(list.ok()) << (list.ok() ? "" : list.error());
    return list.ok() ? *list : Modlist{};
}

// The placeholder for a successful read matches none of the expected messages, so a text that is
// wrongly accepted shows up as a plain mismatch.
std::string error_of(std::string_view text) {
    auto list = parse_modlist_text(text);
    return list.ok() ? std::string("(read)") : list.error();
}

TEST(ParseModlistText, RefusesWhatIsNotAModlist) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Byte order marks and blanks are removed before the check for emptiness, so a file holding
    // nothing else counts as empty and not as bad JSON. Valid JSON whose top level is not an
    // object gets the second message.
    const Case cases[] = {
        {"   ", "The file is empty."},
        {"\xEF\xBB\xBF\xEF\xBB\xBF  ", "The file is empty."},
        {"[]", "The file is not a modlist."},
        {"null", "The file is not a modlist."},
        {"\"x\"", "The file is not a modlist."},
        {"12", "The file is not a modlist."},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of(c.text), c.message) << c.text;
    // Just the fixed start is compared, which leaves the detail after it free to vary.
    EXPECT_TRUE(error_of("{name: 'a',,}").starts_with("The file is not valid JSON: "));
}

TEST(ParseModlistText, ReadsByteOrderMarksJson5AndCapitalisedKeys) {
    EXPECT_EQ(parsed("\xEF\xBB\xBF\xEF\xBB\xBF{\"name\": \"A\"}").name, "A");
    const Modlist json5 = parsed("// made by hand\n{name: 'B', mods: [{modId: 'x',},],}");
    EXPECT_EQ(json5.name, "B");
    ASSERT_TRUE(json5.mods);
    EXPECT_EQ(json5.mods->at(0).modId, "x");

    // Lowering the first letter applies inside entries too: ModId becomes modId and IsActive
    // becomes isActive.
    const Modlist old = parsed(R"({"Name": "A", "Mods": [{"ModId": "x", "IsActive": false}]})");
    EXPECT_EQ(old.name, "A");
    ASSERT_EQ(old.mods->size(), 1u);
    EXPECT_EQ(old.mods->at(0).modId, "x");
    EXPECT_EQ(old.mods->at(0).isActive, false);

    EXPECT_EQ(parsed(R"({"NAME": "A"})").name, std::nullopt);  // becomes nAME
    // Both keys become name, and the later one wins whichever spelling it has. The next two cases
    // swap the order and add a true duplicate.
    EXPECT_EQ(parsed(R"({"name": "A", "Name": "B"})").name, "B");
    EXPECT_EQ(parsed(R"({"Name": "B", "name": "A"})").name, "A");
    EXPECT_EQ(parsed(R"({"name": "A", "name": "C", "Name": "B"})").name, "B");
    // Full Unicode lower-casing of the first character only.
    EXPECT_EQ(parsed(R"({"ÉTAT": 1, "name": "ok"})").name, "ok");
}

TEST(ParseModlistText, ChecksTypesStrictly) {
    struct Case {
        const char* text;
        const char* message;
    };
    // No value is converted to fit: a number is not taken as a string, nor a string as a boolean.
    // Null is refused for an entry and for a revision, although a whole optional member such as
    // mods may be null. An array that stands for an entry may not hold more values than the entry
    // has members.
    const Case cases[] = {
        {R"({"version": 3})",
         "The modlist is damaged: invalid type: integer `3`, expected a string"},
        {R"({"mods": [null]})",
         "The modlist is damaged: invalid type: null, expected struct ModlistMod"},
        {R"({"mods": {}})", "The modlist is damaged: invalid type: map, expected a sequence"},
        {R"({"exclusive": "yes"})",
         "The modlist is damaged: invalid type: string \"yes\", expected a boolean"},
        {R"({"disabledEntries": ["a", 1]})",
         "The modlist is damaged: invalid type: integer `1`, expected a string"},
        {R"({"published": {"registryId": "r", "revision": null}})",
         "The modlist is damaged: invalid type: null, expected f64"},
        {R"({"mods": [["a", "1", true, null, null, "extra"]]})",
         "The modlist is damaged: invalid length 6, expected struct ModlistMod with 5 elements"},
        // Numbers the list cannot hold as finite values would be written back as null.
        {R"({"published": {"registryId": "r", "revision": 1e999}})",
         "The modlist is damaged: invalid value: floating point `inf`, expected a finite f64"},
        {R"({"onlineSubscription": {"syncedRevision": -1e999}})",
         "The modlist is damaged: invalid value: floating point `-inf`, expected a finite f64"},
        {R"({"onlineSubscription": {lastKnownRemoteRevision: NaN,}})",
         "The modlist is damaged: invalid value: floating point `nan`, expected a finite f64"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of(c.text), c.message) << c.text;
}

TEST(ParseModlistText, AbsentNullAndEmptyAreKeptApart) {
    const Modlist empty = parsed("{}");
    EXPECT_EQ(empty, Modlist{});
    EXPECT_EQ(write_modlist_json(empty), "{}");

    // Null reads as absent, whereas an empty array stays a present, empty list and is written back
    // as such.
    EXPECT_EQ(parsed(R"({"mods": null})").mods, std::nullopt);
    // The unknown key notes is accepted on reading but is missing from the written text.
    const Modlist none = parsed(R"({"mods": [], "notes": "dropped"})");
    ASSERT_TRUE(none.mods);
    EXPECT_TRUE(none.mods->empty());
    EXPECT_EQ(write_modlist_json(none), "{\n  \"mods\": []\n}");

    // An empty object still makes a subscription link that is present, with no id and both
    // revisions at zero.
    const Modlist links = parsed(R"({"onlineSubscription": {}, "published": {"registryId": "r"}})");
    ASSERT_TRUE(links.onlineSubscription);
    EXPECT_EQ(links.onlineSubscription->registryId, std::nullopt);
    EXPECT_EQ(links.published->revision, 0.0);
    // The two links treat missing values differently: the subscription writes its absent
    // registryId as null, while the published link leaves out its absent time and fingerprint.
    EXPECT_EQ(write_modlist_json(links),
              "{\n"
              "  \"onlineSubscription\": {\n"
              "    \"registryId\": null,\n"
              "    \"syncedRevision\": 0.0,\n"
              "    \"lastKnownRemoteRevision\": 0.0\n"
              "  },\n"
              "  \"published\": {\n"
              "    \"registryId\": \"r\",\n"
              "    \"revision\": 0.0\n"
              "  }\n"
              "}");
}

TEST(ParseModlistText, AcceptsEntriesAndLinksAsArraysOfTheirValues) {
    // Values are matched by position: id, version, active flag, config file name and content for a
    // mod. A shorter array leaves the remaining members at their defaults, so ["other"] gives just
    // an id.
    const Modlist list = parsed(R"({
        "mods": [["carryon", "1.2", true], ["other"]],
        "configurations": [["carryon", "c.json", "sub/c.json", "{}"]],
        "published": ["r1", 3, "2024-01-01T00:00:00Z"]
    })");
    ASSERT_EQ(list.mods->size(), 2u);
    EXPECT_EQ(list.mods->at(0), (ModlistMod{"carryon", "1.2", true, std::nullopt, std::nullopt}));
    EXPECT_EQ(list.mods->at(1).modId, "other");
    EXPECT_EQ(list.configurations->at(0).relativePath, "sub/c.json");
    EXPECT_EQ(list.published->revision, 3.0);
    EXPECT_EQ(list.published->publishedAtUtc, "2024-01-01T00:00:00Z");
}

// Strict JSON and JSON5 take different parsers; a comment sends the same text to the lenient
// one, which must fill the list, or refuse it, exactly alike.
TEST(ParseModlistText, StrictAndLenientTextsReadAlike) {
    // The texts mix key spellings, duplicates and array entries with wrong types and a surplus
    // value, since these are the places where two parsers could drift apart.
    const char* texts[] = {
        R"({"Name": "A", "name": "B", "Mods": [{"ModId": "x", "modId": "y", "IsActive": true},
            ["z", "2", false]], "OnlineSubscription": {"RegistryId": "r", "SyncedRevision": 2}})",
        R"({"configurations": [{"ModId": "m", "FileName": "f.json", "Content": "{}"}],
            "disabledEntries": ["a@1"], "published": ["r", 1.5], "Exclusive": false})",
        R"({"mods": [{"modId": "x"}, {"modId": 3}]})",
        R"({"mods": [["a", "1", true, null, null, "extra"]]})",
        R"({"published": {"registryId": "r", "revision": "2"}})",
    };
    for (const char* text : texts) {
        const auto strict = parse_modlist_text(text);
        const auto lenient = parse_modlist_text(std::string(text) + " // by hand");
        ASSERT_EQ(strict.ok(), lenient.ok()) << text;
        if (strict.ok())
            EXPECT_EQ(*strict, *lenient) << text;
        else
            EXPECT_EQ(strict.error(), lenient.error()) << text;
    }
    // Agreement alone would also hold if both parsers made the same mistake, so the first text is
    // checked against real values. The later name gives B, and the later modId gives y.
    const Modlist first = parsed(texts[0]);
    EXPECT_EQ(first.name, "B");
    ASSERT_EQ(first.mods->size(), 2u);
    EXPECT_EQ(first.mods->at(0).modId, "y");
    EXPECT_EQ(first.mods->at(1).isActive, false);
    EXPECT_EQ(first.onlineSubscription->syncedRevision, 2.0);
}

TEST(WriteModlistJson, WritesTheFixedLayoutAndReadsBack) {
    // The list mixes set and absent members, quotes and a non-ASCII sign to show each rule of the
    // layout in one text.
    Modlist list;
    list.name = "Mine \"quoted\" €";
    list.gameVersion = "1.21.0";
    list.disabledEntries = std::vector<std::string>{"a@1.0"};
    list.mods = std::vector<ModlistMod>{{"carryon", "1.2.0", true, std::nullopt, std::nullopt},
                                        {"b", std::nullopt, false, "b.json", "{}"}};
    list.configurations = std::vector<ModlistConfig>{{"carryon", "c.json", "c/c.json", "x\ny"}};
    list.exclusive = true;
    list.published = PublishedLink{"r", 2, std::nullopt, "abc"};
    const std::string text = write_modlist_json(list);
    // The whole text is compared, which pins the member order, the two-space indent and the
    // absence of unset members. The euro sign stays as it is, quotes and line breaks are escaped,
    // and the revision 2 is written as 2.0. The short content "{}" stays plain.
    EXPECT_EQ(text,
              "{\n"
              "  \"name\": \"Mine \\\"quoted\\\" €\",\n"
              "  \"gameVersion\": \"1.21.0\",\n"
              "  \"disabledEntries\": [\n"
              "    \"a@1.0\"\n"
              "  ],\n"
              "  \"mods\": [\n"
              "    {\n"
              "      \"modId\": \"carryon\",\n"
              "      \"version\": \"1.2.0\",\n"
              "      \"isActive\": true\n"
              "    },\n"
              "    {\n"
              "      \"modId\": \"b\",\n"
              "      \"isActive\": false,\n"
              "      \"configurationFileName\": \"b.json\",\n"
              "      \"configurationContent\": \"{}\"\n"
              "    }\n"
              "  ],\n"
              "  \"configurations\": [\n"
              "    {\n"
              "      \"modId\": \"carryon\",\n"
              "      \"fileName\": \"c.json\",\n"
              "      \"relativePath\": \"c/c.json\",\n"
              "      \"content\": \"x\\ny\"\n"
              "    }\n"
              "  ],\n"
              "  \"exclusive\": true,\n"
              "  \"published\": {\n"
              "    \"registryId\": \"r\",\n"
              "    \"revision\": 2.0,\n"
              "    \"fingerprint\": \"abc\"\n"
              "  }\n"
              "}");
    EXPECT_EQ(parsed(text), list);
}

TEST(WriteModlistJson, PacksOlderShapeContentsOnlyWhereThatPays) {
    // Two hundred lines that cycle through seven setting names compress well, so packing is sure
    // to pay.
    std::string long_config;
    for (int i = 0; i < 200; ++i)
        long_config += "  \"setting" + std::to_string(i % 7) + "\": true,\n";
    Modlist list;
    // The same content goes into a mod entry and into a configuration, so the different treatment
    // can come from nothing but where it is stored.
    list.mods = std::vector<ModlistMod>{{"a", std::nullopt, std::nullopt, "a.json", long_config}};
    list.configurations = std::vector<ModlistConfig>{{"a", "a.json", std::nullopt, long_config}};
    const std::string text = write_modlist_json(list);
    // The text is read here as plain JSON, because parse_modlist_text would unpack the content and
    // hide how it was stored.
    const json::Json written = json::parse_json(text).value();
    const std::string stored = written["mods"][0]["configurationContent"];
    EXPECT_TRUE(stored.starts_with("br64:"));
    EXPECT_LT(stored.size(), long_config.size());
    EXPECT_EQ(written["configurations"][0]["content"], long_config);  // never packed
    EXPECT_EQ(parsed(text), list);                                    // unpacked on reading
}

TEST(CleanIconName, KeepsShortAsciiNames) {
    // Outer blanks are trimmed first. The samples allow letters, digits, hyphens and underscores,
    // up to 64 characters.
    EXPECT_EQ(clean_icon_name(" folder-open "), "folder-open");
    EXPECT_EQ(clean_icon_name("md_star_2"), "md_star_2");
    EXPECT_EQ(clean_icon_name(std::string(64, 'a')), std::string(64, 'a'));
    // An unsuitable name is dropped whole, never shortened or repaired: 64 characters pass and 65
    // give no icon.
    for (const std::string& bad : {std::string("a b"), std::string(), std::string("é"),
                                   std::string("a.b"), std::string(65, 'a')})
        EXPECT_EQ(clean_icon_name(bad), std::nullopt) << bad;
    EXPECT_EQ(clean_icon_name(std::nullopt), std::nullopt);
}

TEST(DistinctEntries, FirstEntryPerIdIgnoringAsciiCase) {
    // Of the eight entries four remain. The ids " foo " and "FOO" repeat "Foo" once trimmed and
    // folded, and the blank id and the missing one are skipped.
    const Modlist list = parsed(R"({"mods": [
        {"modId": "Foo", "version": "1"}, {"modId": " foo ", "version": "2"}, {"modId": "FOO"},
        {"modId": "   "}, {"version": "3"}, {"modId": "bar"}, {"modId": "Ä"}, {"modId": "ä"}]})");
    const auto entries = distinct_entries(list);
    ASSERT_EQ(entries.size(), 4u);
    // The result points into the list's own mods, so the list has to outlive it and its mods must
    // not be moved meanwhile.
    EXPECT_EQ(entries[0], &list.mods->at(0));
    EXPECT_EQ(entries[1]->modId, "bar");
    EXPECT_EQ(entries[2]->modId, "Ä");
    EXPECT_EQ(entries[3]->modId, "ä");  // only ASCII letters fold
    EXPECT_TRUE(distinct_entries(Modlist{}).empty());
}

}  // namespace
}  // namespace tovrin::modlists
