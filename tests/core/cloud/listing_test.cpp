// The listing's order and its cache file as the reader meets it on disk.
#include <gtest/gtest.h>

#include "core/cloud/listing/listing.h"
#include "core/cloud/records/registry_entry_text.h"
#include "support/temp_dir.h"

namespace tovrin::cloud {
namespace {

RegistryEntry entry(const std::string& id, std::optional<double> updated) {
    RegistryEntry e;
    e.registryId = id;
    e.updatedMs = updated;
    return e;
}

// A time in the future sorts with the undated, so that no list is pinned first.
TEST(Listing, NewestFirstAndStable) {
    constexpr double now = 1.7e12;
    constexpr double day = 86400000;
    std::vector<RegistryEntry> entries = {entry("E", now + day), entry("A", 1),
                                          entry("B", std::nullopt), entry("C", 3), entry("D", 3),
                                          entry("F", now + 60000)};
    sort_newest_first(entries, now);
    std::vector<std::string> ids;
    for (const auto& e : entries) ids.push_back(e.registryId);
    EXPECT_EQ(ids, (std::vector<std::string>{"F", "C", "D", "A", "E", "B"}));
}

TEST(Listing, CacheFileReadsOnlyWhenWhole) {
    testing::TempDir folder;
    write_cache_file(folder.path(), "registry-summaries", CacheFile{"t1", {entry("A", 1)}});
    const auto read = read_cache_file(folder.path(), "registry-summaries");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->etag, "t1");
    ASSERT_EQ(read->entries.size(), 1u);
    EXPECT_EQ(read->entries[0].updatedMs, 1.0);
    EXPECT_EQ(load_cached_listing(folder.path()).size(), 1u);

    const std::string file = "tovrin3-registry-summaries.json";
    struct Case {
        std::string text;
        bool readable;
    };
    // Entries are read as the text goes by: what lies beside or around them must still count.
    const std::string a = R"("registryId":"a","mods":[],"revision":1.0,"complete":false)";
    const std::vector<Case> cases = {{R"({"entries":[]})", true},
                                     {R"({"etag":null,"entries":[],"other":1})", true},
                                     {R"({"etag":"x"})", false},
                                     {R"({"entries":[],"entries":[]})", false},
                                     {R"({"etag":1,"entries":[]})", false},
                                     {R"({"entries":[{"registryId":"a"}]})", false},
                                     {R"({"entries":[{)" + a + "}]}", true},
                                     {R"({"entries":[],"other":[{"registryId":"a"}]})", true},
                                     {R"({"entries":{"a":{)" + a + "}}}", false},
                                     {R"({"etag":["x"],"entries":[]})", false},
                                     {R"({"entries":[{"registryId":"b",)" + a + "}]}", false},
                                     {"not json", false}};
    for (const auto& c : cases) {
        folder.write(file, c.text);
        EXPECT_EQ(read_cache_file(folder.path(), "registry-summaries").has_value(), c.readable)
            << c.text;
    }
}

// A long listing is written in pieces: the file must be the entries' texts in order, one comma
// apart, whichever piece an entry ends or begins in.
TEST(Listing, CacheFileOfManyPiecesIsTheEntriesInOrder) {
    testing::TempDir folder;
    CacheFile file{std::nullopt, {}};
    std::string expected = R"({"etag":null,"entries":[)";
    for (int i = 0; i < 3000; ++i) {
        auto e = entry("id" + std::to_string(i), i);
        e.description = std::string(static_cast<std::size_t>(300 + i % 700), 'd');
        e.mods = {{"mod" + std::to_string(i), "1.0." + std::to_string(i)}};
        if (i > 0) expected += ',';
        expected += write_registry_entry(e);
        file.entries.push_back(std::move(e));
    }
    expected += "]}";
    write_cache_file(folder.path(), "registry-summaries", file);
    EXPECT_EQ(testing::read_file(cache_file_path(folder.path(), "registry-summaries")), expected);
    const auto read = read_cache_file(folder.path(), "registry-summaries");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->entries, file.entries);
}

}  // namespace
}  // namespace tovrin::cloud
