/*
 * Checks how an icon request turns from a path into a response. The path yields a key or nothing,
 * the key goes to a lookup that returns shared bytes or null, and the type is read from the
 * leading bytes. Either kind of miss ends in a bare 404.
 */
#include "app/shell/icon_protocol.h"

#include <map>

#include <gtest/gtest.h>

namespace tovrin::app {
namespace {

// Keeps embedded zero bytes, since the view carries its length; a char such as \x89 becomes 137
// whether char is signed or not.
std::vector<std::uint8_t> bytes_of(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(IconProtocolTest, PathRules) {
    struct Case {
        std::string_view path;
        std::optional<std::string_view> key;
    };
    // An empty key and no key are different answers: "/icon/" gives "", while "/icon" gives
    // nullopt. The prefix is matched with its letter case and only at the start.
    const Case cases[] = {
        {"/icon/00ab", "00ab"},
        {"///icon/00ab", "00ab"},  // every leading slash goes
        {"icon/00ab", "00ab"},
        {"/icon/", ""},                // the empty key
        {"/icon/a/b%20c", "a/b%20c"},  // byte for byte, no decoding
        {"/icons/00ab", std::nullopt},
        {"/ICON/00ab", std::nullopt},
        {"/icon", std::nullopt},
        {"/", std::nullopt},
        {"", std::nullopt},
        {"/assets/icon/00ab", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(icon_key_from_path(c.path), c.key) << c.path;
    }
}

TEST(IconProtocolTest, SniffedTypes) {
    struct Case {
        std::string bytes;
        std::string_view type;
    };
    // The explicit length keeps the four zero bytes; without it the string would end after "RIFF".
    const std::string webp12 = std::string("RIFF\0\0\0\0WEBP", 12);
    // Four bytes are enough for PNG and two for JPEG. SVG and HTML fall back to the neutral type,
    // so markup is not announced as something to render.
    const Case cases[] = {
        {"\x89PNG\r\n\x1a\n", "image/png"},
        {"\x89PNG", "image/png"},
        {"\x89PN", "application/octet-stream"},
        {"\xFF\xD8", "image/jpeg"},
        {"\xFF", "application/octet-stream"},
        {"", "application/octet-stream"},
        {"GIF89a", "image/gif"},
        {webp12, "application/octet-stream"},  // needs a 13th byte
        {webp12 + "V", "image/webp"},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "application/octet-stream"},
        {"<html><script>alert(1)</script>", "application/octet-stream"},
    };
    for (const Case& c : cases) {
        const auto bytes = bytes_of(c.bytes);
        EXPECT_EQ(sniff_icon_type(bytes), c.type) << c.bytes;
    }
}

TEST(IconProtocolTest, KnownIconIsServedWithItsHeadersAndSharedBytes) {
    std::map<std::string, SharedIconBytes, std::less<>> store;
    store["00ab"] = std::make_shared<const std::vector<std::uint8_t>>(bytes_of("\x89PNG-body"));
    int lookups = 0;
    const IconLookup lookup = [&](std::string_view key) {
        ++lookups;
        // std::less<> lets the map search with a string_view without building a std::string.
        const auto it = store.find(key);
        return it == store.end() ? SharedIconBytes{} : it->second;
    };

    const IconResponse found = serve_icon("///icon/00ab", lookup);
    EXPECT_EQ(found.status, 200);
    EXPECT_EQ(found.headers, (std::vector<std::pair<std::string, std::string>>{
                                 {"Content-Type", "image/png"},
                                 {"Cache-Control", "max-age=3600"},
                                 {"X-Content-Type-Options", "nosniff"}}));
    ASSERT_TRUE(found.body);
    EXPECT_EQ(*found.body, bytes_of("\x89PNG-body"));
    // The response keeps the bytes alive after the store has moved on.
    store.clear();
    EXPECT_EQ(*found.body, bytes_of("\x89PNG-body"));

    // Keys are case-sensitive, so "00AB" is looked up and missed although "00ab" had been stored;
    // the store is empty by now in any case.
    for (std::string_view path : {"/icon/00AB", "/icon/", "/icons/00ab", ""}) {
        const IconResponse missing = serve_icon(path, lookup);
        EXPECT_EQ(missing.status, 404) << path;
        EXPECT_TRUE(missing.headers.empty()) << path;
        EXPECT_FALSE(missing.body) << path;
    }
    // One lookup for the found icon, one for "00AB" and one for the empty key make three.
    EXPECT_EQ(lookups, 3);  // the empty key is looked up; non-icon paths are not
}

TEST(IconProtocolTest, EverythingIsNotFoundBeforeTheFirstScan) {
    // An IconLookup with nothing in it must give 404 without being called; one that returns null
    // bytes gives the same answer.
    EXPECT_EQ(serve_icon("/icon/00ab", IconLookup{}).status, 404);
    EXPECT_EQ(serve_icon("/icon/00ab", [](std::string_view) { return SharedIconBytes{}; }).status,
              404);
}

}  // namespace
}  // namespace tovrin::app
