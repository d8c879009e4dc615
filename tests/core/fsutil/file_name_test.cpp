#include <string>

#include <gtest/gtest.h>

#include "core/fsutil.h"

namespace tovrin {
namespace {

TEST(SanitizeFileName, CleansTextIntoAWindowsFileName) {
    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"  My: List?  ", "My_ List_"},
        {".hidden.", ".hidden"},
        {"a. .", "a. "},  // the blank before the last dot stays
        {"Version 1.0...", "Version 1.0"},
        {R"("*/:<>?\|)", "_________"},
        {"tab\there", "tab_here"},
        {"del\x7F"
         "c1\xC2\x9F"
         "end",
         "del_c1_end"},
        {"a\xC2\x85"
         "b",
         "a_b"},                                       // NEXT LINE inside: a control character
        {"\xC2\x85\xE3\x80\x80name\xC2\xA0", "name"},  // ... at the ends: white space
        {"\xD0\x9C\xD0\xBE\xD0\xB4\xD1\x8B \xE6\x97\xA5\xE6\x9C\xAC",
         "\xD0\x9C\xD0\xBE\xD0\xB4\xD1\x8B \xE6\x97\xA5\xE6\x9C\xAC"},
        {"CON", "CON"},  // reserved device names are not treated specially
    };
    for (const auto& c : cases)
        EXPECT_EQ(sanitize_file_name(c.name, "fallback"), c.expected) << c.name;
}

TEST(SanitizeFileName, NothingLeftGivesTheFallbackUncleaned) {
    for (const char* name : {"", "   ", "...", " ... ", "\xE2\x80\x83"})
        EXPECT_EQ(sanitize_file_name(name, " bad:fallback? "), " bad:fallback? ") << name;
}

}  // namespace
}  // namespace tovrin
