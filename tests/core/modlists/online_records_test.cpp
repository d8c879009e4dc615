/*
 * Checks how records from the online registry become entries, and how their contents are compared
 * and migrated. Unlike the reading of a modlist file, this reading is forgiving: an unusable
 * member is dropped or replaced by a default, and a record is refused just when it has no object
 * as its content. The same records feed read_revision, same_list_content and
 * slot_contents_for_migration, which also accept a record that is not an object.
 */
#include "core/modlists/format/online_records.h"

#include <gtest/gtest.h>

#include "core/describe/json.h"

namespace tovrin::modlists {
namespace {

using json::Json;

// The id and the complete flag come from the caller and not from the record, so both are passed in
// beside it.
std::optional<cloud::RegistryEntry> entry_of(std::string_view record, bool complete = true) {
    return modlist_from_online_record("reg-1", Json::parse(record), complete);
}

TEST(ModlistFromOnlineRecord, ReadsTheContentForgivingly) {
    for (const char* no_entry : {R"({"content": "x"})", R"({"content": []})",
                                 R"({"content": null})", R"({"revision": 2})", R"([1])"})
        EXPECT_EQ(entry_of(no_entry), std::nullopt) << no_entry;

    const auto empty = entry_of(R"({"content": {}})", false).value();
    // An empty content object is enough for an entry. Its members are absent, except that the mod
    // list is empty and the revision starts at 1.
    EXPECT_EQ(empty, (cloud::RegistryEntry{"reg-1",
                                           std::nullopt,
                                           std::nullopt,
                                           std::nullopt,
                                           std::nullopt,
                                           std::nullopt,
                                           std::nullopt,
                                           std::nullopt,
                                           std::nullopt,
                                           {},
                                           1,
                                           std::nullopt,
                                           std::nullopt,
                                           false}));

    // Each member tests one fallback. The number as description and the icon colour with a blank
    // inside are dropped, the blank uploader gives way to uploaderName, and the unreadable
    // createdAt gives way to dateAdded.
    const auto full = entry_of(R"({
        "content": {"name": " N ", "description": 3, "icon": " star ", "iconColor": "two words",
                    "version": "1", "uploader": " ", "uploaderName": "Ann", "vsVersion": "1.21",
                    "uploaderId": " ann-key ",
                    "mods": [{"modId": " a ", "version": " 2 "}, {"version": "1"}, {"modId": ""},
                             "x", {"modId": "b"}]},
        "revision": 3.5,
        "createdAt": "not a date", "updatedAt": "2024-01-01T00:00:01Z",
        "dateAdded": "2024-01-01T00:00:00+00:00"})")
                          .value();
    EXPECT_EQ(full.name, "N");
    EXPECT_EQ(full.description, std::nullopt);
    EXPECT_EQ(full.icon, "star");
    EXPECT_EQ(full.iconColor, std::nullopt);
    EXPECT_EQ(full.uploader, "Ann");
    EXPECT_EQ(full.uploaderId, "ann-key");
    EXPECT_EQ(full.gameVersion, "1.21");
    // Entries without a usable id are left out, as is the bare string, and the rest keep their
    // order.
    EXPECT_EQ(full.mods, (std::vector<cloud::RegistryMod>{{"a", "2"}, {"b", std::nullopt}}));
    EXPECT_EQ(full.revision, 3.5);
    EXPECT_EQ(full.createdMs, 1704067200000.0);
    // The update time is one second after the creation time, hence 1000 milliseconds more.
    EXPECT_EQ(full.updatedMs, 1704067201000.0);
    EXPECT_TRUE(full.complete);

    // Where both spellings are present, gameVersion wins over vsVersion and uploader over
    // uploaderName.
    const auto both = entry_of(R"({"content": {"gameVersion": "1.20", "vsVersion": "1.21",
                                               "uploader": "U", "uploaderName": "V"}})")
                          .value();
    EXPECT_EQ(both.gameVersion, "1.20");
    EXPECT_EQ(both.uploader, "U");
    // The page's form writes absent values as null and numbers as doubles.
    EXPECT_EQ(json::write_compact(to_json(both)),
              R"({"registryId":"reg-1","name":null,"description":null,"icon":null,)"
              R"("iconColor":null,"version":null,"uploader":"U","uploaderId":null,"gameVersion":"1.20",)"
              R"("mods":[],)"
              R"("revision":1.0,"createdMs":null,"updatedMs":null,"complete":true})");
}

TEST(ReadRevision, RaisesToOneAndIgnoresWhatIsNoNumber) {
    struct Case {
        const char* record;
        double revision;
    };
    // Zero and negative numbers are raised to 1, and a number in a string is not converted, so "5"
    // also gives 1. Fractions such as 3.5 are kept.
    const Case cases[] = {{R"({"revision": 0})", 1},   {R"({"revision": -3})", 1},
                          {R"({"revision": "5"})", 1}, {R"({})", 1},
                          {R"({"revision": 1})", 1},   {R"({"revision": 3.5})", 3.5},
                          {R"({"revision": 7})", 7},   {R"(null)", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(read_revision(Json::parse(c.record)), c.revision) << c.record;
}

TEST(SameListContent, ComparesFourMembersAsWritten) {
    auto same = [](const char* a, const char* b) {
        return same_list_content(json::parse_json(a).value(), json::parse_json(b).value());
    };
    // The lists differ in name and version, which do not count as content.
    EXPECT_TRUE(
        same(R"({"name": "a", "version": "1", "mods": []})", R"({"name": "b", "mods": []})"));
    EXPECT_FALSE(same(R"({"exclusive": true})", R"({})"));
    EXPECT_TRUE(same(R"({"exclusive": null})", R"({})"));
    EXPECT_TRUE(same(R"({"mods": [{"modId": "a", "version": "1"}]})",
                     R"({"mods": [{"version": "1", "modId": "a"}]})"));
    // Numbers compare by how they were written: 1 is an integer and 1.0 is not. In the next case
    // 1e2 and 100.0 are both floating point and equal.
    EXPECT_FALSE(
        same(R"({"mods": [{"modId": "a", "n": 1}]})", R"({"mods": [{"modId": "a", "n": 1.0}]})"));
    EXPECT_TRUE(same(R"({"mods": [{"n": 1e2}]})", R"({"mods": [{"n": 100.0}]})"));
    EXPECT_TRUE(same(R"({"mods": [{"n": -1}]})", R"({"mods": [{"n": -1}]})"));
    // The order of array elements counts, while the order of keys in an object does not.
    EXPECT_FALSE(same(R"({"mods": [1, 2]})", R"({"mods": [2, 1]})"));
    EXPECT_FALSE(same(R"({"mods": [{"a": 1}]})", R"({"mods": [{"a": 1, "b": 2}]})"));
    EXPECT_TRUE(same(R"({})", R"(null)"));
}

TEST(SlotContentsForMigration, KeepsSlotsWithAnObjectContentInOrder) {
    // Of the five slots asked for, slot2 is missing and slot4 holds text, so three remain. The
    // empty object in slot3 is still a content.
    const Json record = Json::parse(R"({
        "slot1": {"content": {"name": "one"}}, "slot3": {"content": {}},
        "slot4": {"content": "text"}, "slot5": {"content": {"name": "five"}}})");
    const auto pairs =
        slot_contents_for_migration({"slot1", "slot2", "slot3", "slot4", "slot5"}, record);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0].first, "slot1");
    EXPECT_EQ(pairs[1].first, "slot3");
    EXPECT_EQ(pairs[2].second["name"], "five");
    EXPECT_TRUE(slot_contents_for_migration({"slot1"}, Json::parse("[]")).empty());
}

}  // namespace
}  // namespace tovrin::modlists
