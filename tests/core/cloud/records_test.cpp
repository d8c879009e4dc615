// Slot records, summary records, registry ids, the online limits, the slot choice and the
// listing entry's written form.
#include <gtest/gtest.h>

#include "core/cloud/publish/player_slots.h"
#include "core/cloud/publish/publish_saved.h"
#include "core/cloud/records/content_limits.h"
#include "core/cloud/records/registry_entry_text.h"
#include "core/cloud/records/slot_info.h"

namespace tovrin::cloud {
namespace {

using json::Json;

// The five slots cover a full record with odd values, one whose content is a text, a plain text,
// an object without content, and a slot that is absent.
TEST(SlotRecords, InfoFromRecord) {
    const Json slots = Json::parse(R"({
      "slot1": {"registryId": " r1 ", "content": {"name": " N ", "mods": [{"modId": "a"}, {}, 3]},
                "revision": 0, "updatedAt": "not a date", "dateAdded": "2026-01-02T03:04:05Z"},
      "slot2": {"content": "text", "revision": 2.5, "dateAdded": "2026-01-02T03:04:05Z"},
      "slot3": "junk",
      "slot4": {"registryId": "r4"}
    })");
    const auto one = slot_info_from_record(slots, "slot1");
    ASSERT_TRUE(one);
    EXPECT_EQ(one->info.registryId, "r1");
    EXPECT_EQ(one->info.name, "N");
    // The stored revision is 0 and comes out as 1, while the 2.5 of slot2 is kept as it is.
    EXPECT_EQ(one->info.revision, 1);
    // The length of the array is counted, with the empty object and the number in it, not the mods
    // that could be used.
    EXPECT_EQ(one->info.modCount, 3u);
    EXPECT_FALSE(one->info.updatedMs) << "a bad updatedAt has no fall-back";
    const auto two = slot_info_from_record(slots, "slot2");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->info.revision, 2.5);
    // Slot2 has no updatedAt at all, so dateAdded stands in: 2026-01-02T03:04:05Z is 1767323045
    // seconds, given here in milliseconds. Slot1 has the same dateAdded, but its unreadable
    // updatedAt yields no time.
    EXPECT_EQ(two->info.updatedMs, 1767323045000.0);
    EXPECT_FALSE(slot_info_from_record(slots, "slot3"));
    // A content key is what makes a slot count: slot2 passes with a mere text there, slot4 has a
    // registry id and no content and is no record.
    EXPECT_FALSE(slot_info_from_record(slots, "slot4"));
    EXPECT_FALSE(slot_info_from_record(slots, "slot5"));
    // Missing values are written as null and not left out, and the time keeps its ".0" because it
    // is a floating-point number.
    EXPECT_EQ(write_slot_info(two->info),
              R"({"slot":"slot2","registryId":null,"name":null,"version":null,"revision":2.5,"updatedMs":1767323045000.0,"modCount":0})");
}

TEST(SlotRecords, SummaryObject) {
    const Json content = Json::parse(
        R"({"name":" L ","uploaderName":"P","uploaderId":" pk ","vsVersion":"1.20","icon":"","mods":[{"modId":" a ","version":" 1 "},{"version":"2"},{"modId":"b","version":3}]})");
    // Texts are trimmed, and the empty icon becomes null. The entry without a mod id is dropped,
    // and b stays with a null version because 3 is no text. The name given as uploaderName also
    // fills uploader, and vsVersion also fills gameVersion.
    EXPECT_EQ(summary_object(content), Json::parse(R"({"name":"L","description":null,"icon":null,
        "iconColor":null,"version":null,"uploader":"P","uploaderName":"P","uploaderId":"pk","gameVersion":"1.20",
        "vsVersion":"1.20","mods":[{"modId":"a","version":"1"},{"modId":"b","version":null}]})"));
}

TEST(SlotRecords, RegistryIdsAreVersionFourUuids) {
    const auto id = new_uuid_v4();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    // In 32 hex digits without dashes, digit 12 holds the version. Digit 16 holds the variant,
    // whose two top bits are 10, so it can be 8, 9, a or b.
    EXPECT_EQ(id[12], '4');
    EXPECT_NE(std::string("89ab").find(id[16]), std::string::npos);
    EXPECT_NE(new_uuid_v4(), id);
}

TEST(OnlineLimits, CountCharactersAndStopAtTheFirstBreach) {
    const auto breach = [](Json content) { return content_limit_breach(content).value_or("ok"); };
    std::string name100;
    // Each ä is two bytes in UTF-8, so this name has 100 characters in 200 bytes. It passes only
    // if characters are counted; one more "x" makes 101 and is refused.
    for (int i = 0; i < 100; ++i) name100 += "ä";
    EXPECT_EQ(breach({{"name", name100}}), "ok");
    EXPECT_EQ(breach({{"name", name100 + "x"}, {"description", std::string(2000, 'd')}}),
              "The name is too long for an online modlist (at most 100 characters).");
    EXPECT_EQ(breach({{"vsVersion", std::string(33, '1')}}),
              "The game version is too long for an online modlist (at most 32 characters).");
    EXPECT_EQ(breach({{"name", 5}}), "ok") << "only texts are measured";
    // The message quotes the id trimmed, "m" for " m ". An entry that has no id, as in the next
    // check, is quoted as an empty one.
    EXPECT_EQ(breach({{"mods", Json::array({{{"modId", " m "}, {"version", " " + std::string(51, 'v')}}})}}),
              "The mod id or version of \"m\" is too long for an online modlist.");
    EXPECT_EQ(breach({{"mods", Json::array({{{"version", std::string(60, 'v')}}})}}),
              "The mod id or version of \"\" is too long for an online modlist.");
    // The entries are plain numbers, so these two checks are about the length of the array alone:
    // 9,999 is the last that passes.
    EXPECT_EQ(breach({{"mods", Json(std::vector<int>(9999, 1))}}), "ok");
    EXPECT_EQ(breach({{"mods", Json(std::vector<int>(10000, 1))}}),
              "An online modlist can hold at most 9,999 mods.");
}

TEST(OnlineLimits, CharactersTheStoreRefusesAreNamedBeforeAnythingIsSent) {
    const auto breach = [](Json content) { return content_character_breach(content).value_or("ok"); };
    // Wraps a single entry as the content's only mod, so a breach can come from nothing else.
    const auto mod = [](Json m) { return Json{{"mods", Json::array({std::move(m)})}}; };
    const std::string mod_message =
        "can't be published: mod ids hold only letters, digits, \".\", \"-\" and \"_\", versions "
        "also \"+\".";
    // Line breaks and tabs are fine in a description but not in a name. An entry may lack its
    // version or its mod id: only texts that are there are tested.
    EXPECT_EQ(breach({{"name", "Émoji 😀 list"}, {"description", "Two\nlines\tand a tab"},
                      {"mods", Json::array({{{"modId", "carry_on-2.x"}, {"version", "1.2.0-rc.1+b5"}},
                                            {{"modId", "noversion"}}, {{"version", "1.0"}}})}}),
              "ok");
    EXPECT_EQ(breach({{"name", "Two\nlines"}}),
              "The name can't hold control characters in an online modlist.");
    EXPECT_EQ(breach({{"uploaderName", std::string("a\x01")}}),
              "The player name can't hold control characters in an online modlist.");
    EXPECT_EQ(breach({{"description", std::string("bell\x07")}}),
              "The description can't hold control characters in an online modlist.");
    // The id is tested as it would be sent, with its blank, and is refused for it, though the
    // message shows it trimmed.
    EXPECT_EQ(breach(mod({{"modId", " carts"}})), "The mod id or version of \"carts\" " + mod_message);
    EXPECT_EQ(breach(mod({{"modId", "carts"}, {"version", "1.0 beta"}})),
              "The mod id or version of \"carts\" " + mod_message);
    // An empty id that is present is refused, while the entry without any id passed above.
    EXPECT_EQ(breach(mod({{"modId", ""}})), "The mod id or version of \"\" " + mod_message);
}

TEST(SlotChoice, LinkedSlotElseFirstWithoutARecord) {
    const Json slots = Json::parse(R"({"slot1":{"registryId":"a","content":{}},"slot2":"junk",
                                      "slot4":{"registryId":"b","content":{}}})");
    // The linked slot wins although slot2 and slot3 before it are free, so a list that is
    // published again stays where it was.
    EXPECT_EQ(choose_slot(slots, "b")->slot, "slot4");
    EXPECT_EQ(choose_slot(slots, "b")->expected_registry_id, "b");
    // No slot holds "gone", so the choice falls back to the first slot without a record. Slot1 has
    // one, which leaves slot2.
    EXPECT_EQ(choose_slot(slots, "gone")->slot, "slot2") << "junk in slot2 holds no record";
    // A slot that is chosen because it is free has no list to replace, so no id is expected in it.
    EXPECT_FALSE(choose_slot(slots, std::nullopt)->expected_registry_id);
    const Json junk = Json::parse(R"({"slot1":1,"slot2":1,"slot3":1,"slot4":1,"slot5":1})");
    EXPECT_EQ(choose_slot(junk, std::nullopt)->slot, "slot1");
    Json full = Json::object();
    for (const char* name : {"slot1", "slot2", "slot3", "slot4", "slot5"})
        full[name] = {{"registryId", name}, {"content", Json::object()}};
    // All five slots hold a record and no id is asked for, so there is no choice to make and the
    // result is empty.
    EXPECT_FALSE(choose_slot(full, std::nullopt));
}

TEST(SlotRegistryIds, OnlyOneKeyCounts) {
    EXPECT_EQ(slot_registry_id(Json{{"registryId", " abc "}}), "abc");
    // A registry id is used as one step of a path in the store. With a slash in it, it would reach
    // a node further down, so it counts as no id, just as an empty one does.
    EXPECT_FALSE(slot_registry_id(Json{{"registryId", "a/b"}}));
    EXPECT_FALSE(slot_registry_id(Json{{"registryId", ""}}));
    EXPECT_FALSE(slot_registry_id(Json("x")));
}

TEST(RegistryEntryText, WrittenWithFloatsAndReadStrictly) {
    RegistryEntry entry;
    entry.registryId = "r";
    entry.mods = {{"a", std::nullopt}};
    const auto text = write_registry_entry(entry);
    EXPECT_EQ(text,
              R"({"registryId":"r","name":null,"description":null,"icon":null,"iconColor":null,"version":null,"uploader":null,"uploaderId":null,"gameVersion":null,"mods":[{"modId":"a","version":null}],"revision":1.0,"createdMs":null,"updatedMs":null,"complete":false})");
    // What is written must read back as an equal entry, with the nulls turned into missing values
    // again.
    EXPECT_EQ(read_registry_entry(text).value(), entry);
    // The shortest form that is accepted: optional keys may be absent, a whole number will do as
    // the revision, and an unknown key is passed over.
    const auto minimal = read_registry_entry(R"({"registryId":"r","mods":[{"modId":"a"}],"revision":2,"complete":true,"extra":1})");
    ASSERT_TRUE(minimal.ok()) << minimal.error();
    EXPECT_EQ(minimal->revision, 2.0);
    // In order: a key given twice, a missing revision, a mod without its id, and a revision that
    // is a text. Each makes the whole entry unreadable, and no default steps in.
    for (const char* bad : {R"({"registryId":"r","registryId":"s","mods":[],"revision":1,"complete":true})",
                            R"({"registryId":"r","mods":[],"complete":true})",
                            R"({"registryId":"r","mods":[{"version":"1"}],"revision":1,"complete":true})",
                            R"({"registryId":"r","mods":[],"revision":"1","complete":true})"})
        EXPECT_FALSE(read_registry_entry(bad).ok()) << bad;
}

}  // namespace
}  // namespace tovrin::cloud
