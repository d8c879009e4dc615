/*
 * Turns values from sample_types.h into ordered JSON with to_json and back with from_json, and
 * compares both the dumped text and the values. Comparing text is what pins the key order, because
 * ordered_json keeps keys in insertion order and dump() prints them that way. Reads that should
 * succeed go through read_back, which reports an error result as a test failure; reads that should
 * fail call from_json directly and compare the message. Values are compared with the defaulted
 * operator== of the sample types, so a member added to one of them is compared without a change
 * here.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/describe/json.h"
#include "sample_types.h"

namespace tovrin {
namespace {

using nlohmann::ordered_json;
using namespace sample;

// Gives each field a value other than its default, so a field lost while writing or reading shows
// up as a difference instead of matching by luck. Keep this true when adding a field.
Sample full_sample() {
    Sample s;
    // UTF-8 bytes spelled as hex escapes. The second escape ends at `s` because that is not a hex
    // digit; a digit or a letter from a to f there would be taken into the escape.
    s.name = "K\xC3\xA4se";
    s.enabled = true;
    s.offset = -3;
    s.count = 4294967295u;
    // Minus (2^53 + 1), which a double cannot hold: a detour through one would give back
    // -9007199254740992.
    s.delta = -9007199254740993;
    // 2^64 - 1, above the signed 64-bit maximum, so it survives only if it is kept as an unsigned
    // integer.
    s.size = 18446744073709551615ull;
    s.score = 0.5;
    s.note = "n";
    s.limit = 7;
    s.points = {{1, 2}, {-3, 4}};
    // Entered as b, a, but std::map sorts its keys, so the expected text has a first.
    s.counts = {{"b", 2}, {"a", 1}};
    s.pairs = {{"reg", 3}};
    s.colour = Colour::DarkBlue;
    s.origin = {5, 6};
    s.target = Point{7, 8};
    s.extra = ordered_json::parse(R"({"z":1,"a":[true,null]})");
    s.change = Rename{"old", "new"};
    return s;
}

// Needs a default-constructible T: after a failed read it returns T{}, so the calling test goes on
// and reports its own comparisons too. gtest's ASSERT macros cannot be used here, as they return
// without a value.
template <class T>
T read_back(const ordered_json& json) {
    auto result = from_json<T>(json);
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error());
    return result.ok() ? std::move(result).value() : T{};
}

TEST(DescribeJson, WritesEveryKindInDeclarationOrderAndReadsItBack) {
    struct Case {
        Sample value;
        std::string json;
    };
    const Case cases[] = {
        {full_sample(),
         "{\"name\":\"K\xC3\xA4se\",\"enabled\":true,\"offset\":-3,\"count\":4294967295,"
         "\"delta\":-9007199254740993,\"size\":18446744073709551615,\"score\":0.5,\"note\":\"n\","
         "\"limit\":7,\"points\":[{\"x\":1,\"y\":2},{\"x\":-3,\"y\":4}],\"counts\":{\"a\":1,\"b\":"
         "2},"
         "\"pairs\":[[\"reg\",3]],\"colour\":\"darkBlue\",\"origin\":{\"x\":5,\"y\":6},"
         "\"target\":{\"x\":7,\"y\":8},\"extra\":{\"z\":1,\"a\":[true,null]},"
         "\"change\":{\"action\":\"rename\",\"from\":\"old\",\"to\":\"new\"}}"},
        // Empty optionals: null with the key present, except the omitted one (`limit`).
        {Sample{},
         R"({"name":"","enabled":false,"offset":0,"count":0,"delta":0,"size":0,"score":0.0,)"
         R"("note":null,"points":[],"counts":{},"pairs":[],"colour":"red","origin":{"x":0,"y":0},)"
         R"("target":null,"extra":null,"change":{"action":"rename","from":"","to":""}})"},
    };
    for (const auto& c : cases) {
        // The tree is read back as it was built, without passing through text, so this covers the
        // in-memory number types and not the parser.
        const ordered_json written = to_json(c.value);
        EXPECT_EQ(written.dump(), c.json);
        EXPECT_EQ(read_back<Sample>(written), c.value) << c.json;
    }
}

// `note`, `limit`, `points` and `target` are left out of the input, while `notAField` is extra and
// must be passed over without an error.
TEST(DescribeJson, MissingKeysOfOptionalFieldsReadAsEmpty) {
    const auto json = ordered_json::parse(R"({
        "name": "a", "enabled": true, "offset": 1, "count": 2, "delta": 3, "size": 4,
        "score": 5, "counts": {}, "pairs": [], "colour": "red", "origin": {"x": 0, "y": 0},
        "extra": [1], "change": {"action": "reset"}, "notAField": 1
    })");
    const Sample s = read_back<Sample>(json);
    EXPECT_EQ(s.note, std::nullopt);
    EXPECT_EQ(s.limit, std::nullopt);
    // `points` is a plain vector, not a std::optional; its key may be missing only because its
    // description carries optional_key.
    EXPECT_TRUE(s.points.empty());
    EXPECT_EQ(s.target, std::nullopt);
    EXPECT_EQ(s.score, 5.0);  // a whole number is a fine double
    EXPECT_EQ(s.change, Change{Reset{}});

    // `name` has no optional mark and Sample has no record-wide defaults, so removing its key
    // makes the whole read fail with the key in the message.
    auto without_name = json;
    without_name.erase("name");
    const auto result = from_json<Sample>(without_name);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "missing field `name`");
}

TEST(DescribeJson, NullReadsAsEmptyForEveryOptionalForm) {
    // Starts from filled fields, so each null replaces a real value. `limit` is never written as
    // null, yet null must still be accepted for it.
    auto json = to_json(full_sample());
    json["note"] = nullptr;
    json["limit"] = nullptr;
    json["target"] = nullptr;
    const Sample s = read_back<Sample>(json);
    EXPECT_EQ(s.note, std::nullopt);
    EXPECT_EQ(s.limit, std::nullopt);
    EXPECT_EQ(s.target, std::nullopt);
}

TEST(DescribeJson, TaggedUnionTravelsAsOneObjectWithItsTagFirst) {
    struct Case {
        Change value;
        std::string json;
    };
    const Case cases[] = {
        {Rename{"a", "b"}, R"({"action":"rename","from":"a","to":"b"})"},
        {Remove{"x"}, R"({"action":"remove","name":"x"})"},
        {Reset{}, R"({"action":"reset"})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_json(c.value).dump(), c.json);
        EXPECT_EQ(read_back<Change>(ordered_json::parse(c.json)), c.value) << c.json;
    }
    // The tag may stand anywhere, and keys of other alternatives are ignored.
    EXPECT_EQ(read_back<Change>(ordered_json::parse(R"({"name":"x","to":"y","action":"remove"})")),
              Change{Remove{"x"}});
}

TEST(DescribeJson, UnitTravelsAsNull) {
    EXPECT_EQ(to_json(Ping{}).dump(), "null");
    EXPECT_TRUE(from_json<Ping>(ordered_json(nullptr)).ok());
}

// The members of `entry` stand where `entry` is declared, so modId and downloads come before
// installed.
TEST(DescribeJson, FlattenedRecordStandsInTheEnclosingObject) {
    const Card card{{"carryon", 12}, true};
    const std::string json = R"({"modId":"carryon","downloads":12,"installed":true})";
    EXPECT_EQ(to_json(card).dump(), json);
    EXPECT_EQ(read_back<Card>(ordered_json::parse(json)), card);
    // No key `entry` is read or needed.
    const auto missing = from_json<Card>(ordered_json::parse(R"({"entry":{},"installed":true})"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "missing field `modId`");
}

TEST(DescribeJson, FlattenedJsonKeepsUnknownKeysInOrderAndWritesThemBackAfterTheKnownOnes) {
    const auto json = ordered_json::parse(
        R"({"zeta":{"b":1,"a":[2.5]},"theme":"light","Theme":"x","alpha":null,"version":3})");
    // `theme` is consumed by its field while `Theme` stays among the unknown keys, so names match
    // by exact case. The missing `folder` reads as empty and is written as null.
    const Stored stored = read_back<Stored>(json);
    EXPECT_EQ(stored.version, 3u);
    EXPECT_EQ(stored.theme, "light");
    EXPECT_EQ(stored.unknown.dump(), R"({"zeta":{"b":1,"a":[2.5]},"Theme":"x","alpha":null})");
    EXPECT_EQ(to_json(stored).dump(),
              R"({"version":3,"theme":"light","folder":null,"zeta":{"b":1,"a":[2.5]},)"
              R"("Theme":"x","alpha":null})");
    EXPECT_EQ(read_back<Stored>(to_json(stored)), stored);
}

TEST(DescribeJson, RecordWithDefaultsKeepsThemForMissingKeys) {
    const Stored stored = read_back<Stored>(ordered_json::object());
    EXPECT_EQ(stored, Stored{});
    // Comparing with Stored{} alone would still pass if a member's initializer changed; the
    // literals here and below fix the defaults themselves.
    EXPECT_EQ(stored.version, 1u);
    EXPECT_EQ(stored.theme, "dark");
}

// The known field wins: `theme` is written once, as "dark", the "sneaky" value is dropped, and
// only `extra` follows the known keys.
TEST(DescribeJson, UnknownMemberNamedLikeAKnownFieldIsNotWrittenTwice) {
    Stored stored;
    stored.unknown = ordered_json::parse(R"({"theme":"sneaky","extra":1})");
    EXPECT_EQ(to_json(stored).dump(), R"({"version":1,"theme":"dark","folder":null,"extra":1})");
}

TEST(DescribeJson, OrderedMapKeepsItsKeyOrderBothWays) {
    using Ordered = nlohmann::ordered_map<std::string, std::uint32_t>;
    Ordered map;
    map["zeta"] = 1;
    map["alpha"] = 2;
    EXPECT_EQ(to_json(map).dump(), R"({"zeta":1,"alpha":2})");
    // The keys arrive as b, a, c; a sorting map would put a first, so seeing b at the front shows
    // that input order was kept.
    const Ordered back = read_back<Ordered>(ordered_json::parse(R"({"b":1,"a":2,"c":3})"));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back.begin()->first, "b");
    EXPECT_EQ(std::prev(back.end())->first, "c");
}

TEST(DescribeJson, IntegersReadAcrossTheirWholeRange) {
    EXPECT_EQ(read_back<std::uint32_t>(ordered_json::parse("4294967295")), 4294967295u);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the plain negative
    // literal would have a wider type.
    EXPECT_EQ(read_back<std::int32_t>(ordered_json::parse("-2147483648")), -2147483647 - 1);
    EXPECT_EQ(read_back<std::int64_t>(ordered_json::parse("-9223372036854775808")),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(read_back<std::uint64_t>(ordered_json::parse("18446744073709551615")),
              std::numeric_limits<std::uint64_t>::max());
    // A value built in memory as a signed integer is as good as a parsed one.
    EXPECT_EQ(read_back<std::uint32_t>(ordered_json(std::int64_t{42})), 42u);
}

}  // namespace
}  // namespace tovrin
