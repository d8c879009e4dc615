/*
 * Pins down the strict reader, parse_json, and the two entry points beside it. Tables of malformed
 * texts give the exact message, line and column, first for forms that only JSON5 allows and then
 * for plain mistakes. parse_json_handing_out is run through a helper that records each value
 * passed to the sink, and its errors are compared with those of parse_json on the same text.
 * parse_json_or_json5 is checked for the fallback and for which error comes out when both readers
 * refuse.
 */
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/json.h"

namespace tovrin::json {
namespace {

struct MalformedCase {
    std::string text;
    std::string message;
    std::size_t line;
    std::size_t column;
};

TEST(JsonReader, ReadsStandardJsonKeepingMemberOrder) {
    const auto read = parse_json(
        " {\"z\": [1, -2, 3.5, 1e2, true, false, null], \"a\": {\"\": \"\\u00e9\\/\\n\"}}\n");
    ASSERT_TRUE(read.ok()) << read.error().text();
    // 1e2 comes back as 100.0 because an exponent makes a number a double even when its value is
    // whole.
    EXPECT_EQ(write_compact(*read),
              "{\"z\":[1,-2,3.5,100.0,true,false,null],\"a\":{\"\":\"\xC3\xA9/\\n\"}}");
    EXPECT_EQ(read->begin().key(), "z");
}

TEST(JsonReader, RejectsWhatOnlyJson5Allows) {
    // A trailing comma is reported at the comma, not at the bracket after it: column 3 in `[1,]`.
    // `0x10` fails at column 2, since `0` is already a complete number and `x10` is left over.
    static const MalformedCase cases[] = {
        {"[1,]", "trailing comma", 1, 3},
        {"{\"a\":1,}", "trailing comma", 1, 7},
        {"{a:1}", "key must be a string", 1, 2},
        {"'a'", "expected value", 1, 1},
        {"// c\n1", "expected value", 1, 1},
        {"\xEF\xBB\xBF{}", "expected value", 1, 1},
        {"\xC2\xA0"
         "1",
         "expected value", 1, 1},
        {".5", "expected value", 1, 1},
        {"+1", "expected value", 1, 1},
        {"0x10", "trailing characters", 1, 2},
        {"NaN", "expected value", 1, 1},
        {"-Infinity", "invalid number", 1, 2},
        {"1.", "EOF while parsing a value", 1, 3},
        {"1.e5", "invalid number", 1, 3},
        {"\"\\x41\"", "invalid escape", 1, 3},
        {"\"\\'\"", "invalid escape", 1, 3},
        {"\"a\\\nb\"", "invalid escape", 1, 4},
    };
    for (const auto& c : cases) {
        const auto read = parse_json(c.text);
        ASSERT_FALSE(read.ok()) << c.text;
        EXPECT_EQ(read.error().message, c.message) << c.text;
        EXPECT_EQ(read.error().line, c.line) << c.text;
        EXPECT_EQ(read.error().column, c.column) << c.text;
    }
}

TEST(JsonReader, ReportsMalformedTextWithItsPlace) {
    // `1e400` is reported where the number starts, column 1, but `01` at the digit that may not
    // follow, column 2. An unfinished text is reported one past its end, so `"abc` gives column 5.
    static const MalformedCase cases[] = {
        {"", "EOF while parsing a value", 1, 1},
        {"[", "EOF while parsing a list", 1, 2},
        {"{\"a\":1", "EOF while parsing an object", 1, 7},
        {"{\"a\" 1}", "expected `:`", 1, 6},
        {"{\n  \"a\": 1\n  \"b\": 2\n}", "expected `,` or `}`", 3, 3},
        {"[1 2]", "expected `,` or `]`", 1, 4},
        {"\"abc", "EOF while parsing a string", 1, 5},
        {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string", 1, 3},
        {"\"\\u12\"", "invalid escape", 1, 6},
        {"\"\\uD800x\"", "lone surrogate in hex escape", 1, 2},
        {"\"\\uD800\\u0041\"", "lone surrogate in hex escape", 1, 2},
        {"\"\xC3\"", "invalid UTF-8", 1, 2},
        {"\"\xC0\xAF\"", "invalid UTF-8", 1, 2},
        {"01", "invalid number", 1, 2},
        {"-", "EOF while parsing a value", 1, 2},
        {"-a", "invalid number", 1, 2},
        {"1e400", "number out of range", 1, 1},
        {"[1] 2", "trailing characters", 1, 5},
        {"tx", "expected ident", 1, 2},
        {"\n\n   }", "expected value", 3, 4},
    };
    for (const auto& c : cases) {
        const auto read = parse_json(c.text);
        ASSERT_FALSE(read.ok()) << c.text;
        EXPECT_EQ(read.error().message, c.message) << c.text;
        EXPECT_EQ(read.error().line, c.line) << c.text;
        EXPECT_EQ(read.error().column, c.column) << c.text;
        EXPECT_EQ(read.error().text(), c.message + " at line " + std::to_string(c.line) +
                                           " column " + std::to_string(c.column));
    }
}

TEST(JsonReader, RejectsDuplicateKeysWhenAsked) {
    // The outer `name` and the one inside `x` belong to different objects, so only the second
    // inner one is a repeat.
    const std::string text = "{\"name\": 1, \"x\": {\"name\": 2,\n \"name\": 3}}";
    const auto kept = parse_json(text);
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(write_compact(*kept), R"({"name":1,"x":{"name":3}})");

    const auto rejected = parse_json(text, DuplicateKeys::Reject);
    ASSERT_FALSE(rejected.ok());
    EXPECT_EQ(rejected.error().text(), "duplicate field `name` at line 2 column 2");

    // A large object goes through the reader's index; the rule must not change there.
    std::string large = "{";
    for (int i = 0; i < 30; ++i) large += "\"k" + std::to_string(i) + "\":0,";
    large += "\"k29\":1}";
    EXPECT_EQ(parse_json(large, DuplicateKeys::Reject).error().message, "duplicate field `k29`");
    EXPECT_EQ((*parse_json(large))["k29"], 1);
    // Keys are compared with their case, so `a` and `A` are two different fields.
    EXPECT_TRUE(parse_json("{\"a\":1,\"A\":2}", DuplicateKeys::Reject).ok());
}

TEST(JsonReader, StopsAtTheDepthLimit) {
    std::string allowed;
    // Each `{"a":` opens one level and the number inside opens none, so this text is exactly at
    // the limit.
    for (std::size_t i = 0; i < max_nesting_depth; ++i) allowed += "{\"a\":";
    allowed += "1" + std::string(max_nesting_depth, '}');
    EXPECT_TRUE(parse_json(allowed).ok());
    EXPECT_EQ(parse_json("[" + allowed + "]").error().message, "recursion limit exceeded");
    EXPECT_EQ(parse_json(std::string(1'000'000, '[')).error().message, "recursion limit exceeded");
}

// What parse_json_handing_out passed on: the keys down to each value, and the value's text.
std::vector<std::pair<std::string, std::string>> handed_out(
    std::string_view text, std::size_t level, std::string& result,
    DuplicateKeys duplicates = DuplicateKeys::KeepLast) {
    std::vector<std::pair<std::string, std::string>> seen;
    const ValueSink sink = [&](std::span<const std::string_view> keys, Json&& value) {
        std::string path;
        // An array level gives an empty key, so the items of the inner list in `[[1,2],3]` at
        // level 2 both have the path `//`.
        for (const auto key : keys) path += "/" + std::string(key);
        seen.emplace_back(path, write_compact(value));
    };
    const auto read = parse_json_handing_out(text, duplicates, level, sink);
    // The read itself still returns a tree, in which null stands in place of each value that went
    // to the sink.
    result = read ? write_compact(*read) : "error: " + read.error().text();
    return seen;
}

TEST(JsonReader, HandsOutTheValuesOfOneLevelAsTheyComplete) {
    using Seen = std::vector<std::pair<std::string, std::string>>;
    std::string result;
    const std::string text = R"({"b":{"x":[1,{}]},"a":[],"e":{"k":[{"z":1},2]}})";
    EXPECT_EQ(handed_out(text, 1, result),
              (Seen{{"/b", R"({"x":[1,{}]})"}, {"/a", "[]"}, {"/e", R"({"k":[{"z":1},2]})"}}));
    EXPECT_EQ(result, R"({"b":null,"a":null,"e":null})");
    // Level 1 means the direct members of the outermost container, and level 2 the members of
    // those. The empty `a` has nothing at level 2, so no call is made for it and it stays `[]` in
    // the result.
    EXPECT_EQ(handed_out(text, 2, result), (Seen{{"/b/x", "[1,{}]"}, {"/e/k", R"([{"z":1},2])"}}));
    EXPECT_EQ(result, R"({"b":{"x":null},"a":[],"e":{"k":null}})");
    EXPECT_EQ(handed_out("[[1,2],3]", 2, result), (Seen{{"//", "1"}, {"//", "2"}}));
    EXPECT_EQ(result, "[[null,null],3]");
    // A lone scalar has no level 1, so it stays in the result.
    EXPECT_EQ(handed_out("7", 1, result), Seen{});
    EXPECT_EQ(result, "7");

    // A repeated key comes again with its later value; the result keeps its first place.
    EXPECT_EQ(handed_out(R"({"k":1,"j":2,"k":3})", 1, result),
              (Seen{{"/k", "1"}, {"/j", "2"}, {"/k", "3"}}));
    EXPECT_EQ(result, R"({"k":null,"j":null})");
    handed_out(R"({"k":1,"k":3})", 1, result, DuplicateKeys::Reject);
    EXPECT_EQ(result, "error: duplicate field `k` at line 1 column 8");
}

TEST(JsonReader, HandingOutFailsExactlyAsAWholeRead) {
    std::string deep;
    // This text alone is at the depth limit; the bracket put before it in the last case takes it
    // one over.
    for (std::size_t i = 0; i < max_nesting_depth; ++i) deep += "{\"a\":";
    deep += "1" + std::string(max_nesting_depth, '}');
    for (const std::string& text :
         std::vector<std::string>{R"({"a":{"b":1},)", R"({"a":[1,]})", R"({"a":"\x"})",
                                  R"({"a":1} x)", "{\"a\":\"\xFF\"}", "[" + deep + "]"}) {
        std::string result;
        handed_out(text, 1, result);
        EXPECT_EQ(result, "error: " + parse_json(text).error().text()) << text;
    }
}

TEST(JsonOrJson5, StripsOneByteOrderMarkAndFallsBackToJson5) {
    EXPECT_EQ(write_compact(*parse_json_or_json5("\xEF\xBB\xBF{\"a\":1}")), R"({"a":1})");
    // Further marks are JSON5 white space.
    EXPECT_EQ(write_compact(*parse_json_or_json5("\xEF\xBB\xBF\xEF\xBB\xBF{\"a\":1}")),
              R"({"a":1})");
    EXPECT_EQ(write_compact(*parse_json_or_json5("{a:1, // why\n}")), R"({"a":1})");

    // When both fail, the error is the JSON5 reader's, not the strict one's.
    const auto failed = parse_json_or_json5("\xEF\xBB\xBF{a:1,,}");
    ASSERT_FALSE(failed.ok());
    // The strict reader stops at an unquoted key, here at column 2; the JSON5 reader goes on to
    // the second comma, at column 6 when the mark is not counted.
    EXPECT_EQ(failed.error().text(), "key must be a string or identifier at line 1 column 6");
}

}  // namespace
}  // namespace tovrin::json
