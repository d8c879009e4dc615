// The listing as the store's reply gives it, read one record at a time: repeated ids, replies
// that are no object, blank and broken replies, each served as raw text by the fake.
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

}  // namespace
}  // namespace tovrin::cloud::testing
