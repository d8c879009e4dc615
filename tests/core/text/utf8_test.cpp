#include "core/text/utf8.h"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

TEST(Utf8, TakeCharsNeverSplitsACharacter) {
    const std::string three_emoji = "\U0001F600\U0001F601\U0001F602";
    EXPECT_EQ(take_chars(three_emoji, 2), "\U0001F600\U0001F601");
    EXPECT_EQ(take_chars(three_emoji, 2).size(), 8u);
    EXPECT_EQ(take_chars("abc", 10), "abc");
    EXPECT_EQ(take_chars("h\xC3\xA9llo", 2), "h\xC3\xA9");
}

TEST(Utf8, ValidationAndRepair) {
    struct Case {
        std::string bytes;
        bool valid;
        std::string repaired;
    };
    const Case cases[] = {
        {"plain", true, "plain"},
        {"\xC3\xA9", true, "\xC3\xA9"},
        {"\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},      // overlong
        {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"a\xFF" "b", false, "a\xEF\xBF\xBD" "b"},
        {"\xF4\x90\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // > U+10FFFF
        {"\xE2\x82", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},      // truncated
        // Past the eight-byte ASCII steps: a fault just after a whole step, in a step's last
        // byte, and a character split across two steps.
        {"12345678\xFF", false, "12345678\xEF\xBF\xBD"},
        {"1234567\xFF" "9", false, "1234567\xEF\xBF\xBD" "9"},
        {"123456\xC3\xA9" "9abcdefgh", true, "123456\xC3\xA9" "9abcdefgh"},
        {"1234567\xC3", false, "1234567\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.repaired;
        EXPECT_EQ(valid_utf8(c.bytes), c.repaired);
    }
}

TEST(Utf8, EncodeDecodeRoundTrip) {
    for (char32_t cp : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}) {
        std::string s;
        append_utf8(s, cp);
        std::size_t pos = 0;
        EXPECT_EQ(next_code_point(s, pos), cp);
        EXPECT_EQ(pos, s.size());
    }
}

// File names that valid_utf8 would give one text each keep texts of their own, and the bytes come
// back from them exactly.
TEST(Utf8, ReversibleFormKeepsEveryByteStringApart) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const std::string r = "\uFFFD";  // the escape: U+FFFD, then the byte in hex
    const Case cases[] = {
        {"mod.zip", "mod.zip"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"mod\xFF.zip", "mod" + r + "FF.zip"},
        {"mod" + r + ".zip", "mod" + r + "EF" + r + "BF" + r + "BD.zip"},
        {"mod" + r + "FF.zip", "mod" + r + "EF" + r + "BF" + r + "BDFF.zip"},
        {"\xE2\x82", r + "E2" + r + "82"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reversible_utf8(c.bytes), c.text);
        EXPECT_TRUE(is_valid_utf8(reversible_utf8(c.bytes)));
        EXPECT_EQ(bytes_from_reversible_utf8(reversible_utf8(c.bytes)), c.bytes);
    }
    EXPECT_EQ(bytes_from_reversible_utf8("a" + r + "Zb" + r), "a" + r + "Zb" + r);
}

}  // namespace
}  // namespace tovrin
