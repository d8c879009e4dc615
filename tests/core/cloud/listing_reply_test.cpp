// The listing as the store's reply gives it, read one record at a time: repeated ids, replies
// that are no object, blank and broken replies, each served as raw text by the fake; and a long
// reply, which is read in runs side by side, to the same entries and the same errors.
#include <gtest/gtest.h>

#include "core/cloud/listing/listing.h"
#include "core/cloud/store/cloud_reply.h"
#include "tests/core/cloud/cloud_fixture.h"

namespace tovrin::cloud::testing {
namespace {

std::string record(const std::string& name) {
    return R"({"revision":1,"content":{"name":")" + name + R"(","mods":[{"modId":"a"}]}})";
}

class ListingReplies : public CloudFixture {};

TEST_F(ListingReplies, ReadAsAWholeParseWouldReadThem) {
    struct Case {
        std::string body;
        std::vector<std::string> names;  // the entries' names in order
    };
    const std::vector<Case> cases = {
        {"{\"b\":" + record("B1") + ",\"a\":" + record("A") + ",\"b\":" + record("B2") + "}",
         {"B2", "A"}},
        {"{\"b\":" + record("B1") + ",\"a\":" + record("A") + ",\"b\":\"junk\"}", {"A"}},
        {"[" + record("X") + "]", {}},
        {" \r\n ", {}},
        {"null", {}},
    };
    const auto s = store(auth());
    for (const auto& c : cases) {
        fake.knob({{"path", "/current/registrySummaries.json"}, {"status", 200}, {"body", c.body}});
        const auto listing = read_listing(s);
        ASSERT_TRUE(listing.ok()) << c.body;
        std::vector<std::string> names;
        for (const auto& entry : *listing) names.push_back(entry.name.value_or(""));
        EXPECT_EQ(names, c.names) << c.body;
    }

    const std::string broken = "{\"a\":" + record("A") + ",\"b\":{";
    fake.knob({{"path", "/current/registrySummaries.json"}, {"status", 200}, {"body", broken}});
    const auto failed = read_listing(s);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().kind, CloudErrorKind::Unexpected);
    EXPECT_EQ(failed.error().text, parse_reply_json(broken).error().text);
}

// A reply of `count` records "r0", "r1", … a kilobyte each, so that it is read in several runs.
std::string long_reply(std::size_t count) {
    const std::string pad(1000, 'x');
    std::string body = "{";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) body += ',';
        body += R"("id)" + std::to_string(i) + R"(":{"pad":")" + pad + R"(","revision":1,)" +
                R"("content":{"name":"r)" + std::to_string(i) + R"(","mods":[{"modId":"a"}]}})";
    }
    return body + "}";
}

TEST_F(ListingReplies, ALongReplyReadsInRunsAsAWholeParseWould) {
    const auto s = store(auth());
    const auto names_of = [&](const std::string& body) {
        fake.knob({{"path", "/current/registrySummaries.json"}, {"status", 200}, {"body", body}});
        std::vector<std::string> names;
        const auto listing = read_listing(s);
        EXPECT_TRUE(listing.ok());
        if (listing)
            for (const auto& entry : *listing) names.push_back(entry.name.value_or(""));
        return names;
    };
    constexpr std::size_t count = 2200;
    std::string body = long_reply(count);
    // The first id again at the end (its place stays, its record is the last), and a junk record
    // in the middle, which is left out (the record after it, under another id, stays).
    body.pop_back();
    body += R"(,"id0":{"revision":2,"content":{"name":"again","mods":[]}}})";
    const std::string middle = "\"id1100\":";
    body.replace(body.find(middle) + middle.size(), 0, "\"junk\",\"unused\":");
    const auto names = names_of(body);
    ASSERT_EQ(names.size(), count);  // of count + 1 ids
    EXPECT_EQ(names.front(), "again");
    EXPECT_EQ(names[1], "r1");
    EXPECT_EQ(names[1100], "r1100");
    EXPECT_EQ(names.back(), "r2199");

    // Broken far from the start, in ways each run alone would not show: the error is the one of
    // the whole text.
    const std::string good = long_reply(count);
    const std::string near_end = "\"id2100\":";
    for (std::string broken : {good.substr(0, good.size() - 1) + ",}", good + "x",
                               good.substr(0, good.size() - 1) + "]",
                               std::string(good).replace(good.find(near_end) - 1, 1, ",,")}) {
        fake.knob({{"path", "/current/registrySummaries.json"}, {"status", 200}, {"body", broken}});
        const auto failed = read_listing(s);
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().text, parse_reply_json(broken).error().text);
    }
}

}  // namespace
}  // namespace tovrin::cloud::testing
