/*
 * Compares the output of write_compact and write_pretty with exact text: one sample tree in both
 * layouts, numbers at the points where their form changes, and strings holding bytes that must be
 * escaped or repaired. Finite doubles and whole documents are also read back with parse_json and
 * compared with the value that went in.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/json/json.h"

namespace tovrin::json {
namespace {

Json sample() {
    Json value = Json::object();
    value["name"] = "Caf\xC3\xA9";
    value["list"] = Json::array({1, 2.5, true, nullptr, -7});
    value["empty object"] = Json::object();
    value["empty list"] = Json::array();
    value["nested"] = Json::object({{"inner", Json::array({Json::object()})}});
    return value;
}

TEST(JsonWriter, PrettyLayout) {
    // Each level is indented by two spaces, empty containers stay on one line even when nested,
    // and no newline follows the last brace.
    EXPECT_EQ(write_pretty(sample()),
              "{\n"
              "  \"name\": \"Caf\xC3\xA9\",\n"
              "  \"list\": [\n"
              "    1,\n"
              "    2.5,\n"
              "    true,\n"
              "    null,\n"
              "    -7\n"
              "  ],\n"
              "  \"empty object\": {},\n"
              "  \"empty list\": [],\n"
              "  \"nested\": {\n"
              "    \"inner\": [\n"
              "      {}\n"
              "    ]\n"
              "  }\n"
              "}");
    EXPECT_EQ(write_pretty(Json::array()), "[]");
    EXPECT_EQ(write_pretty(Json("x")), "\"x\"");
}

TEST(JsonWriter, CompactLayout) {
    EXPECT_EQ(write_compact(sample()),
              "{\"name\":\"Caf\xC3\xA9\",\"list\":[1,2.5,true,null,-7],\"empty object\":{},"
              "\"empty list\":[],\"nested\":{\"inner\":[{}]}}");
}

TEST(JsonWriter, NumbersInShortestRoundTripForm) {
    // Doubles keep a decimal point or an exponent, so 1.0 is not taken for the integer 1 when read
    // back. 1e15 and 0.00001 are still written in plain digits, 1e16 and 1e-6 with an exponent.
    const std::pair<Json, std::string> cases[] = {
        {Json(0.0), "0.0"},
        {Json(-0.0), "-0.0"},
        {Json(1.0), "1.0"},
        {Json(0.1), "0.1"},
        {Json(0.1 + 0.2), "0.30000000000000004"},
        {Json(123456.789), "123456.789"},
        {Json(1e15), "1000000000000000.0"},
        {Json(1e16), "1e16"},
        {Json(1.5e300), "1.5e300"},
        {Json(0.00001), "0.00001"},
        {Json(0.000012), "0.000012"},
        {Json(1e-6), "1e-6"},
        {Json(1.5e-7), "1.5e-7"},
        {Json(5e-324), "5e-324"},
        {Json(std::numeric_limits<double>::max()), "1.7976931348623157e308"},
        {Json(std::numeric_limits<double>::quiet_NaN()), "null"},
        {Json(-std::numeric_limits<double>::infinity()), "null"},
        {Json(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
        {Json(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(write_compact(value), text);
        // NaN and infinity are written as null, which holds no double to compare, so they are left
        // out of the read-back.
        if (value.is_number_float() && std::isfinite(value.get<double>())) {
            EXPECT_EQ(parse_json(text)->get<double>(), value.get<double>()) << text;
        }
    }
}

TEST(JsonWriter, EscapesOnlyWhatJsonRequires) {
    const std::string text =
        std::string("q\" b\\ \b\f\n\r\t \x01\x1F\x7F /") + '\0' + "\xE2\x82\xAC";
    EXPECT_EQ(write_compact(Json(text)),
              "\"q\\\" b\\\\ \\b\\f\\n\\r\\t \\u0001\\u001f\x7F /\\u0000\xE2\x82\xAC\"");
}

// Long texts are stepped over eight bytes at a time: each byte that needs care, at every place
// around and across those steps, comes out as it would alone.
TEST(JsonWriter, EscapesAndUtf8RepairsAtEveryPlaceOfALongText) {
    const struct {
        std::string byte;
        std::string written;
    } cases[] = {
        {"\"", "\\\""},         {"\\", "\\\\"},      {"\n", "\\n"},
        {"\x01", "\\u0001"},    {"\x1F", "\\u001f"},   {std::string(1, '\0'), "\\u0000"},
        {" ", " "},             {"\x7F", "\x7F"},      {"\xC3\xA9", "\xC3\xA9"},
        {"\xFF", "\xEF\xBF\xBD"}, {"\xC3", "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        // There are 17 other bytes around the one tested, so it visits each place in two steps of
        // eight and beyond. At 7, the two bytes of `\xC3\xA9` fall on both sides of the first
        // eight; at 17, a lone `\xC3` ends the text.
        for (std::size_t at = 0; at <= 17; ++at) {
            const std::string before(at, 'a');
            const std::string after(17 - at, 'b');
            EXPECT_EQ(write_compact(Json(before + c.byte + after)),
                      "\"" + before + c.written + after + "\"")
                << "byte " << c.written << " at " << at;
        }
    }
}

TEST(JsonWriter, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    Json value = Json::object();
    // `\xC3` starts a two-byte character but `v` cannot continue it, so that one byte is replaced
    // and `v` is kept.
    value["bad\xFFkey"] = "bad\xC3value";
    const std::string expected = "{\"bad\xEF\xBF\xBDkey\":\"bad\xEF\xBF\xBDvalue\"}";
    EXPECT_EQ(write_compact(value), expected);
    // parse_json refuses invalid UTF-8, so success here shows that the pretty writer repaired both
    // the key and the value.
    EXPECT_TRUE(parse_json(write_pretty(value)).ok());
}

TEST(JsonWriter, WhatTheReadersReadWritesBackUnchanged) {
    const std::string texts[] = {
        R"({"a":[1,-2,3.25,1e300,"x\u0000y"],"b":{"c":null,"d":[]},"e":18446744073709551615})",
        R"([0.1,-0.0,123456789012345680000.0,"\"\\\n"])",
    };
    for (const auto& text : texts) {
        const auto read = parse_json(text);
        ASSERT_TRUE(read.ok()) << read.error().text();
        // Values are compared, not texts, because number forms and layout may change on the way.
        EXPECT_EQ(*parse_json(write_compact(*read)), *read);
        EXPECT_EQ(*parse_json(write_pretty(*read)), *read);
    }
}

}  // namespace
}  // namespace tovrin::json
