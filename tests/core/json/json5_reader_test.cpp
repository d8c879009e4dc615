/*
 * Runs parse_json5 over texts that it must accept and texts that it must refuse. Accepted values
 * are mostly passed through write_compact and compared as strict JSON, while refused texts are
 * checked for message, line and column. The remaining tests cover what a compact string cannot
 * tell, such as infinities and NaN, which are written as null, and the behaviour at size: nesting
 * depth, repeated keys in a larger object and inputs of millions of bytes.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/json/json.h"

namespace tovrin::json {
namespace {

// What a JSON5 text reads as, shown as the compact strict JSON of the value (which also tells
// integers, written without a point, from doubles).
struct GrammarCase {
    std::string text;
    std::string expected;
};

TEST(Json5Reader, AcceptsTheGrammarCorners) {
    // Some literals are split after a hex escape because C++ takes any following hex digit into
    // the escape: `\x8C` directly before `b` would read as one escape. `0x10000000000000000` is
    // 2^64, one more than an unsigned 64-bit integer holds, so it becomes the double
    // 1.8446744073709552e19.
    const GrammarCase cases[] = {
        {"// comment\n{a:1}", R"({"a":1})"},
        {"/* block */[1,/* inner */2]/* after */", "[1,2]"},
        {"[1 // to the end of the line\r,2]", "[1,2]"},
        {"[1,2,]", "[1,2]"},
        {"{a:1,}", R"({"a":1})"},
        {"{'quoted':\"double\",\"q\":'single'}", R"({"quoted":"double","q":"single"})"},
        {R"('it\'s "fine"')", R"("it's \"fine\"")"},
        {"0x1F", "31"},
        {"0XaB", "171"},
        {"-0x10", "-16"},
        {"+0xff", "255"},
        {"0x10000000000000000", "1.8446744073709552e19"},
        {".5", "0.5"},
        {"5.", "5.0"},
        {"+1", "1"},
        {"-.5e1", "-5.0"},
        {"1E3", "1000.0"},
        {"[-0, -0.0, 0]", "[-0.0,-0.0,0]"},
        {"18446744073709551615", "18446744073709551615"},
        {"18446744073709551616", "1.8446744073709552e19"},
        {"-9223372036854775808", "-9223372036854775808"},
        {"-9223372036854775809", "-9.223372036854776e18"},
        {"1e-400", "0.0"},
        {"{$id_1:1,_x:2,\\u0061b:3,\xC3\xBCn\xC3\xAF:4,\xE1\xBE\xA9:5,a\xE2\x80\x8C"
         "b:6}",
         "{\"$id_1\":1,\"_x\":2,\"ab\":3,\"\xC3\xBCn\xC3\xAF\":4,\"\xE1\xBE\xA9\":5,"
         "\"a\xE2\x80\x8C"
         "b\":6}"},
        {"{null:1,true:2,Infinity:3}", R"({"null":1,"true":2,"Infinity":3})"},
        {"'line \\\ncontinued'", R"("line continued")"},
        {"'crlf \\\r\ncontinued'", R"("crlf continued")"},
        {"'ls \\\xE2\x80\xA8"
         "continued'",
         R"("ls continued")"},
        {R"('\x41\u0042\0')", R"("AB\u0000")"},
        {R"('\xe9')", "\"\xC3\xA9\""},
        {R"('\v\a\/\b\f\n\r\t')", R"("\u000ba/\b\f\n\r\t")"},
        {R"("\uD83D\uDE00")", "\"\xF0\x9F\x98\x80\""},
        {"'raw\ttab and \xE2\x80\xA8 separator'", "\"raw\\ttab and \xE2\x80\xA8 separator\""},
        {"\xC2\xA0[\xE2\x80\xA8"
         "1\xE2\x80\xA9,\xE3\x80\x80"
         "2\v\f]\xEF\xBB\xBF",
         "[1,2]"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF{a:1}", R"({"a":1})"},
        {"{a:1,b:2,a:3}", R"({"a":3,"b":2})"},
        {"[[],{},[[]]]", "[[],{},[[]]]"},
    };
    for (const auto& c : cases) {
        const auto read = parse_json5(c.text);
        ASSERT_TRUE(read.ok()) << c.text << ": " << read.error().text();
        EXPECT_EQ(write_compact(*read), c.expected) << c.text;
    }
}

TEST(Json5Reader, KeepsIntegerKinds) {
    EXPECT_TRUE(parse_json5("18446744073709551615")->is_number_unsigned());
    EXPECT_TRUE(parse_json5("-1")->is_number_integer());
    // is_number_integer() is true of unsigned values too, so this second check is what shows that
    // -1 is held as signed.
    EXPECT_FALSE(parse_json5("-1")->is_number_unsigned());
    EXPECT_TRUE(parse_json5("1.0")->is_number_float());
    EXPECT_TRUE(parse_json5("-0")->is_number_float());
    // -0.0 equals 0.0 in a comparison, so the sign bit is checked instead. An integer could not
    // hold this sign, so -0 has to read as a double.
    EXPECT_TRUE(std::signbit(parse_json5("-0")->get<double>()));
}

TEST(Json5Reader, ReadsInfinityAndNaNAsDoubles) {
    // 1e999 is beyond the range of a double and becomes infinity here instead of an error.
    const auto read = parse_json5("[Infinity, -Infinity, +Infinity, NaN, -NaN, 1e999]");
    ASSERT_TRUE(read.ok()) << read.error().text();
    const Json& v = *read;
    EXPECT_EQ(v[0].get<double>(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(v[1].get<double>(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(v[2].get<double>(), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(v[3].get<double>()));
    EXPECT_TRUE(std::isnan(v[4].get<double>()));
    EXPECT_EQ(v[5].get<double>(), std::numeric_limits<double>::infinity());
    // JSON has no such numbers: the writers put null in their place.
    EXPECT_EQ(write_compact(v), "[null,null,null,null,null,null]");
}

struct MalformedCase {
    std::string text;
    std::string message;
    std::size_t line;
    // Columns count characters, not bytes: in `["é" x]` the `x` is at column 6, though `é` takes
    // two bytes. A leading byte order mark is not counted. An EOF error reports one past the last
    // character, so `{a:1` gives 5.
    std::size_t column;
};

TEST(Json5Reader, ReportsMalformedTextWithItsPlace) {
    // An error inside an escape points at the character that does not fit, as in `'\x4'`, where
    // column 5 is the closing quote. A lone surrogate points at the backslash that starts its
    // escape.
    const MalformedCase cases[] = {
        {"", "EOF while parsing a value", 1, 1},
        {"  // only a comment", "EOF while parsing a value", 1, 20},
        {"{a:1", "EOF while parsing an object", 1, 5},
        {"[1,", "EOF while parsing a list", 1, 4},
        {"[1 2]", "expected `,` or `]`", 1, 4},
        {"{a 1}", "expected `:`", 1, 4},
        {"{\n  a: 1\n  b: 2\n}", "expected `,` or `}`", 3, 3},
        {"{\r\n  a: 1\r\n  b: 2\r\n}", "expected `,` or `}`", 3, 3},
        {"[\"\xC3\xA9\" x]", "expected `,` or `]`", 1, 6},
        {"\xEF\xBB\xBF[1 2]", "expected `,` or `]`", 1, 4},
        {"[,]", "expected value", 1, 2},
        {"[1,,]", "expected value", 1, 4},
        {"{a:1,,}", "key must be a string or identifier", 1, 6},
        {"{1:2}", "key must be a string or identifier", 1, 2},
        {"{\\u0031:2}", "invalid character in key", 1, 2},
        {"{a\\x41:2}", "invalid escape", 1, 4},
        {"'abc", "EOF while parsing a string", 1, 5},
        {"'a\nb'", "unescaped line break in string", 1, 3},
        {"[1, /* open", "unterminated comment", 1, 5},
        {"/ 1", "expected value", 1, 1},
        {"01", "invalid number", 1, 2},
        {"0x", "EOF while parsing a value", 1, 3},
        {"0xg", "invalid number", 1, 3},
        {"[.]", "invalid number", 1, 3},
        {"1e+", "EOF while parsing a value", 1, 4},
        {"'\\1'", "invalid escape", 1, 3},
        {"'\\01'", "invalid escape", 1, 3},
        {"'\\x4'", "invalid escape", 1, 5},
        {"'\\u12'", "invalid escape", 1, 6},
        {"\"\\uD800\"", "lone surrogate in hex escape", 1, 2},
        {"\"\\uDC00\\uD800\"", "lone surrogate in hex escape", 1, 2},
        {"'\xFF'", "invalid UTF-8", 1, 2},
        {"'\xED\xA0\x80'", "invalid UTF-8", 1, 2},
        {"Infinit", "EOF while parsing a value", 1, 8},
        {"Nan", "expected ident", 1, 3},
        {"tru", "EOF while parsing a value", 1, 4},
        {"nul1", "expected ident", 1, 4},
        {"undefined", "expected value", 1, 1},
        {"[1] x", "trailing characters", 1, 5},
        {"{a:1}\n\xE2\x80\xA8 }", "trailing characters", 3, 2},
    };
    for (const auto& c : cases) {
        const auto read = parse_json5(c.text);
        // The streamed text is built only when the assertion fails, which is when `read` holds a
        // value to write.
        ASSERT_FALSE(read.ok()) << c.text << " read as " << write_compact(*read);
        EXPECT_EQ(read.error().message, c.message) << c.text;
        EXPECT_EQ(read.error().line, c.line) << c.text;
        EXPECT_EQ(read.error().column, c.column) << c.text;
    }
}

TEST(Json5Reader, StopsAtTheDepthLimit) {
    const std::string deepest_allowed =
        std::string(max_nesting_depth, '[') + std::string(max_nesting_depth, ']');
    EXPECT_TRUE(parse_json5(deepest_allowed).ok());

    const std::string one_deeper = "[" + deepest_allowed + "]";
    const auto read = parse_json5(one_deeper);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().message, "recursion limit exceeded");
    // Each bracket is one column wide, so this is the first bracket beyond the limit, not the end
    // of the text.
    EXPECT_EQ(read.error().column, max_nesting_depth + 1);

    // Far deeper than any stack would hold: an error, not a crash.
    std::string hostile;
    // No object is closed, so the limit must be reported before the reader gets to the end of the
    // text, which would be an EOF error.
    for (int i = 0; i < 200000; ++i) hostile += "{a:";
    EXPECT_EQ(parse_json5(hostile).error().message, "recursion limit exceeded");
}

TEST(Json5Reader, RepeatedKeysKeepTheFirstPlaceAndTheLastValue) {
    // Enough members that the reader indexes them, and a repeat on both sides of that point.
    std::string text = "{";
    for (int i = 0; i < 40; ++i) text += "k" + std::to_string(i) + ":" + std::to_string(i) + ",";
    // k3 and k30 already stand at places 3 and 30, so the size stays 40 and only their values
    // change.
    text += "k3:'three',k30:'thirty'}";
    const auto read = parse_json5(text);
    ASSERT_TRUE(read.ok()) << read.error().text();
    ASSERT_EQ(read->size(), 40u);
    auto it = read->begin();
    std::advance(it, 3);
    EXPECT_EQ(it.key(), "k3");
    EXPECT_EQ(*it, "three");
    std::advance(it, 27);
    EXPECT_EQ(it.key(), "k30");
    EXPECT_EQ(*it, "thirty");
}

TEST(Json5Reader, LongInputsReadInOnePass) {
    // Large but flat documents of every shape: a slow (quadratic) reader would not finish.
    std::string members = "{";
    for (int i = 0; i < 200000; ++i)
        members += "k" + std::to_string(i) + ":[" + std::to_string(i) + "],";
    // The loop leaves a comma after the last member, which JSON5 allows.
    members += "}";
    const auto object = parse_json5(members);
    ASSERT_TRUE(object.ok()) << object.error().text();
    EXPECT_EQ(object->size(), 200000u);

    const std::string comment = "/*" + std::string(4'000'000, '*') + "*/1";
    EXPECT_EQ(*parse_json5(comment), 1);
    const std::string string = "'" + std::string(4'000'000, 'x') + "'";
    // get_ref looks at the string in place, without copying its four million bytes; the temporary
    // result lives until the end of the full expression.
    EXPECT_EQ(parse_json5(string)->get_ref<const std::string&>().size(), 4'000'000u);
}

}  // namespace
}  // namespace tovrin::json
