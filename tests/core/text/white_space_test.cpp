#include "core/text/white_space.h"

#include <string>

#include <gtest/gtest.h>

namespace tovrin {
namespace {

TEST(WhiteSpace, TrimsUnicodeWhiteSpaceAtBothEnds) {
    struct Case {
        std::string text;
        std::string trimmed;
    };
    const Case cases[] = {
        {"", ""},
        {" \t\n\r\v\f", ""},
        {"  a b  ", "a b"},
        {"\xE3\x80\x80x\xE3\x80\x80", "x"},  // U+3000 on both sides
        {"x \xC2\x85", "x"},                 // U+0085 behind an ASCII space
        {"x\xC2\xA0 ", "x"},                 // ASCII space behind U+00A0
        {"\xC3\xA9 ", "\xC3\xA9"},           // a letter that is not ASCII, last
        {"x\xE2\x80\x8B", "x\xE2\x80\x8B"},  // U+200B is no White_Space
        {"x\xFF ", "x\xFF"},                 // an ill-formed byte stays
        {"\xE2\x80\xA8\xE2\x80\xA9", ""},    // line and paragraph separators
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trim_white_space(c.text), c.trimmed) << c.text;
        EXPECT_EQ(is_blank(c.text), c.trimmed.empty()) << c.text;
    }
}

}  // namespace
}  // namespace tovrin
