// The cache files: names, the stamped form, the strict reader and temporary files.
#include <gtest/gtest.h>

#include "core/describe/json.h"
#include "core/moddb/cache.h"
#include "support/temp_dir.h"

namespace tovrin::moddb {
namespace {

using json::Json;

// Follows the cache files from their names to strict reading. A key or mod id becomes one cleaned
// path segment, so "a/b:c" turns into a_b_c and cannot open a folder of its own, while ".." is
// replaced by a fixed name. The later tests write stamped files into a temporary folder, compare
// their bytes and read them back, and feed the reader malformed texts that must count as no cache
// at all.
TEST(ModDbCache, FileNamesStayCleanedSegmentsInsideTheFolder) {
    const std::filesystem::path folder = "/cache";
    EXPECT_EQ(keyed_cache_path(folder, "a/b:c"), "/cache/a_b_c.json");
    EXPECT_EQ(keyed_cache_path(folder, ""), "/cache/data.json");
    EXPECT_EQ(keyed_cache_path(folder, ".."), "/cache/data.json");
    EXPECT_EQ(mod_record_path(folder, ""), "/cache/mods/mod.json");
    // The dots may stay, because with the slashes turned into underscores they no longer climb out
    // of the folder.
    EXPECT_EQ(mod_record_path(folder, "../../etc/x"), "/cache/mods/.._.._etc_x.json");
    // Ids that differ only in case share one record file, on file systems that tell case apart
    // too.
    EXPECT_EQ(mod_record_path(folder, "ExampleMod"), mod_record_path(folder, "examplemod"));
}

TEST(ModDbCache, WritesTheStampedFormAndReadsItBack) {
    testing::TempDir dir;
    std::vector<ModDbListEntry> entries(1);
    entries[0].modId = "tidy";
    entries[0].name = "Tidy Storage";
    ASSERT_TRUE(write_keyed_cache(dir.path(), catalogue_key, to_json(entries), 1000));
    const auto text = testing::read_file(dir / "catalogue.json");
    // rfind with position 0 tests for a prefix. The stamp comes first and is written as a
    // floating-point number, 1000.0.
    EXPECT_EQ(text.rfind("{\"fetchedMs\":1000.0,\"data\":[{\"modId\":\"tidy\"", 0), 0u) << text;
    const auto back = read_catalogue_cache(dir.path(), catalogue_key);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fetchedMs, 1000);
    EXPECT_EQ(back->data, entries);

    // A record without data is still written with its time, and it reads back as null and not as a
    // missing record. It is written as CarryOn and read as carryon.
    ASSERT_TRUE(write_cache_entry(dir.path(), "CarryOn", std::nullopt, 5));
    const auto record = read_stamped(dir.path(), "carryon");
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->data.is_null());

    // No temporary file is left beside the targets.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        files += entry.is_regular_file() ? 1 : 0;
    // One catalogue file and one mod record. A leftover temporary file would raise the count.
    EXPECT_EQ(files, 2u);
}

// Two writers produce the same file, one straight from the entries and one through a JSON tree.
// Comparing bytes holds them to the same escaping and number format, so a change to either must be
// made in both.
TEST(ModDbCache, CatalogueEntriesWrittenStraightEqualTheTreeWriter) {
    std::vector<ModDbListEntry> entries(3);
    entries[0].modId = "tidy";
    entries[0].modIds = {"tidy", "Tidy\u00e9"};
    entries[0].name = "Gr\u00f6\u00dfe \u5009\u5eab \"quoted\" back\\slash\ttab\x01\u2028";
    entries[0].summary = "<b>&amp;</b>\n\xF0\x9F\x98\x80";
    // The largest value 32 bits hold. The release times below add a fraction, a zero with a
    // fraction and a number large enough for exponent form.
    entries[0].assetId = 4294967295u;
    entries[0].tags = {"QoL", ""};
    entries[0].downloads = 7;
    entries[0].lastReleasedMs = 1714739696500.5;
    entries[1].modId = "1";
    entries[1].lastReleasedMs = 0.1;
    entries[2].modId = "2";
    entries[2].lastReleasedMs = 1e21;
    entries[2].logoUrl = "https://mods.example/a b";
    testing::TempDir straight;
    testing::TempDir tree;
    // Enough entries for several pieces of the writer's buffer.
    std::vector<ModDbListEntry> many(6000, entries[0]);
    // The empty list comes last, so it is what the straight folder holds after the loop, and the
    // read below expects exactly that.
    for (const auto& list : {entries, many, std::vector<ModDbListEntry>{}}) {
        for (const double fetched : {1000.0, 1714739696500.0}) {
            ASSERT_TRUE(write_catalogue_entries(straight.path(), catalogue_key, list, fetched));
            ASSERT_TRUE(write_keyed_cache(tree.path(), catalogue_key, to_json(list), fetched));
            EXPECT_EQ(testing::read_file(straight / "catalogue.json"),
                      testing::read_file(tree / "catalogue.json"));
        }
    }
    const auto back = read_catalogue_cache(straight.path(), catalogue_key);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->data.empty());
    ASSERT_TRUE(write_catalogue_entries(straight.path(), catalogue_key, many, 5));
    EXPECT_EQ(read_catalogue_cache(straight.path(), catalogue_key)->data, many);

    // A file where the folder should be: an error, and the file stays as it was.
    const auto before = testing::read_file(straight / "catalogue.json");
    // The path given as the folder is the catalogue file itself, so nothing can be created below
    // it.
    EXPECT_FALSE(write_catalogue_entries(straight / "catalogue.json", catalogue_key, entries, 5));
    EXPECT_EQ(testing::read_file(straight / "catalogue.json"), before);
}

TEST(ModDbCache, StrictReading) {
    testing::TempDir dir;
    // Left without its closing brace, so that a case can append a further field before closing the
    // object.
    const std::string entry =
        R"({"modId":"a","modIds":[],"numericId":1,"name":"A","tags":[],"downloads":0,)"
        R"("follows":0,"comments":0,"trendingPoints":0)";
    // Accepted are any order of the two members, blanks around the text, unknown fields and a null
    // for an optional field. Refused are a byte order mark, text after the object, repeated names,
    // a stamp that is a string, missing or mistyped parts, and 4294967296, which is one more than
    // 32 bits hold.
    struct Case {
        std::string text;
        bool usable;
    } cases[] = {
        {"{\"fetchedMs\":1,\"data\":[" + entry + "}]}", true},
        {" \n{\"data\":[" + entry + ",\"extra\":1}],\"fetchedMs\":1.5} \r\n", true},
        {"{\"fetchedMs\":1,\"data\":[" + entry + ",\"summary\":null}]}", true},
        {"\xEF\xBB\xBF{\"fetchedMs\":1,\"data\":[]}", false},
        {"{\"fetchedMs\":1,\"data\":[]} {}", false},
        {"{\"fetchedMs\":1,\"fetchedMs\":2,\"data\":[]}", false},
        {"{\"fetchedMs\":1,\"data\":[" + entry + ",\"name\":\"again\"}]}", false},
        {"{\"fetchedMs\":\"1\",\"data\":[]}", false},
        {"{\"data\":[]}", false},
        {"{\"fetchedMs\":1}", false},
        {"{\"fetchedMs\":1,\"data\":[{\"modId\":\"a\"}]}", false},
        {"{\"fetchedMs\":1,\"data\":[" + entry + ",\"assetId\":4294967296}]}", false},
        {"{\"fetchedMs\":1,\"data\":{}}", false},
    };
    for (const auto& c : cases) {
        dir.write("catalogue.json", c.text);
        EXPECT_EQ(read_catalogue_cache(dir.path(), catalogue_key).has_value(), c.usable) << c.text;
    }

    dir.write("mods/x.json", R"({"fetchedMs":3})");
    const auto record = read_stamped(dir.path(), "X");
    ASSERT_TRUE(record);
    // For a mod record the data may be missing and reads as null, but the time may not: without it
    // the age is unknown, and the record is not used.
    EXPECT_TRUE(record->data.is_null());
    dir.write("mods/x.json", R"({"data":{}})");
    EXPECT_FALSE(read_stamped(dir.path(), "x"));
}

}  // namespace
}  // namespace tovrin::moddb
