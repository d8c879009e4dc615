// The cache files: names, the stamped form, the strict reader and temporary files.
#include <gtest/gtest.h>

#include "core/describe/json.h"
#include "core/moddb/cache.h"
#include "support/temp_dir.h"

namespace tovrin::moddb {
namespace {

using json::Json;

TEST(ModDbCache, FileNamesStayCleanedSegmentsInsideTheFolder) {
    const std::filesystem::path folder = "/cache";
    EXPECT_EQ(keyed_cache_path(folder, "a/b:c"), "/cache/a_b_c.json");
    EXPECT_EQ(keyed_cache_path(folder, ""), "/cache/data.json");
    EXPECT_EQ(keyed_cache_path(folder, ".."), "/cache/data.json");
    EXPECT_EQ(mod_record_path(folder, ""), "/cache/mods/mod.json");
    EXPECT_EQ(mod_record_path(folder, "../../etc/x"), "/cache/mods/.._.._etc_x.json");
    EXPECT_EQ(mod_record_path(folder, "ExampleMod"), mod_record_path(folder, "examplemod"));
}

TEST(ModDbCache, WritesTheStampedFormAndReadsItBack) {
    testing::TempDir dir;
    std::vector<ModDbListEntry> entries(1);
    entries[0].modId = "tidy";
    entries[0].name = "Tidy Storage";
    ASSERT_TRUE(write_keyed_cache(dir.path(), catalogue_key, to_json(entries), 1000));
    const auto text = testing::read_file(dir / "catalogue.json");
    EXPECT_EQ(text.rfind("{\"fetchedMs\":1000.0,\"data\":[{\"modId\":\"tidy\"", 0), 0u) << text;
    const auto back = read_catalogue_cache(dir.path(), catalogue_key);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->fetchedMs, 1000);
    EXPECT_EQ(back->data, entries);

    ASSERT_TRUE(write_cache_entry(dir.path(), "CarryOn", std::nullopt, 5));
    const auto record = read_stamped(dir.path(), "carryon");
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->data.is_null());

    // No temporary file is left beside the targets.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 2u);
}

TEST(ModDbCache, StrictReading) {
    testing::TempDir dir;
    const std::string entry =
        R"({"modId":"a","modIds":[],"numericId":1,"name":"A","tags":[],"downloads":0,)"
        R"("follows":0,"comments":0,"trendingPoints":0)";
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
    EXPECT_TRUE(record->data.is_null());
    dir.write("mods/x.json", R"({"data":{}})");
    EXPECT_FALSE(read_stamped(dir.path(), "x"));
}

}  // namespace
}  // namespace tovrin::moddb
