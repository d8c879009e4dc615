// Which texts are opened as web links: the page's links and the websites of installed mods.
#include "app/commands/shell/web_links.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace tovrin::app {
namespace {

struct LinkCase {
    std::optional<std::string> text;
    std::optional<std::string> link;  // nothing: refused
};

TEST(WebLinks, TheUrlIsTrimmedAndMustBeAWebLinkWrittenInLowerCase) {
    const LinkCase cases[] = {
        {"https://mods.vintagestory.at/show/mod/1", "https://mods.vintagestory.at/show/mod/1"},
        {" \t https://example.org/a b \n", "https://example.org/a b"},
        {"http://", "http://"},  // nothing more of the address is checked
        {"\u00a0http://example.org\u3000", "http://example.org"},
        {"HTTPS://EXAMPLE.ORG", std::nullopt},
        {"Http://example.org", std::nullopt},
        {"ftp://example.org", std::nullopt},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"example.org", std::nullopt},
        {"", std::nullopt},
        // A control character inside is never handed to the desktop.
        {"https://example.org/\nsecond", std::nullopt},
        {"https://example.org/\r", "https://example.org/"},  // at the end it is trimmed away
        {std::string("https://example.org/\0x", 22), std::nullopt},
        {"https://example.org/\x1b[2J", std::nullopt},
        {"https://example.org/\x7f", std::nullopt},
        {"https://example.org/\u0085x", std::nullopt},
        {"https://example.org/\u009b", std::nullopt},
        {"https://example.org/caf\u00e9", "https://example.org/caf\u00e9"},
    };
    for (const auto& c : cases) {
        const auto link = url_to_open(*c.text);
        if (c.link) {
            ASSERT_TRUE(link.ok()) << *c.text;
            EXPECT_EQ(*link, *c.link);
        } else {
            ASSERT_FALSE(link.ok()) << *c.text;
            EXPECT_EQ(link.error(), "Only web links can be opened.");
        }
    }
}

TEST(WebLinks, AModWebsiteGetsHttpsInFrontUnlessItNamesAScheme) {
    const LinkCase cases[] = {
        {"  mods.example.org/tovrin  ", "https://mods.example.org/tovrin"},
        {"https://example.org", "https://example.org"},
        {"http://example.org", "http://example.org"},
        {"a", "https://a"},          // 9 bytes: the shortest link there is
        {"http://a", std::nullopt},  // 8 bytes
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {" \t ", std::nullopt},
        {"ftp://example.org", std::nullopt},
        {"HTTPS://EXAMPLE.ORG", std::nullopt},
        {"example.org/?next=http://other.org", std::nullopt},  // "://" inside: taken as it stands
        {"example.org/\nx", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto link = mod_website_link(c.text);
        const std::string shown = c.text.value_or("(absent)");
        if (c.link) {
            ASSERT_TRUE(link.ok()) << shown;
            EXPECT_EQ(*link, *c.link);
        } else {
            ASSERT_FALSE(link.ok()) << shown;
            EXPECT_EQ(link.error(), "This mod has no website link.");
        }
    }
}

}  // namespace
}  // namespace tovrin::app
