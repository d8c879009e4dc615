// The fake's REST protocol where the manager leans on the real service's answers: the query
// parameters of a read (each answered as the service answers it, or refused as it refuses it)
// and the token endpoint's form bodies, which are not capped at the HTTP library's 8 KB.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include "core/cloud/store/cloud_keys.h"
#include "tools/devtool/fakes/fake_cloud.h"

namespace tovrin::cloud::testing {
namespace {

TEST(FakeCloudProtocol, ReadQueriesAnswerAsTheServiceDoes) {
    tovrin::testing::FakeCloud fake;
    const auto children = nlohmann::json::parse(
        R"({"b":{"x":1},"a":{"x":2},"10":{"x":3},"9":{"x":4},"c":"text","-1":{"x":5}})");
    fake.seed({{"current", {{"compatVotes", children}}}});  // a path anyone may read
    struct Case {
        std::string query;
        int status;
        std::string body;  // the reply as JSON; for a refusal, only that it carries an error
    };
    const std::vector<Case> cases = {
        {"", 200, children.dump()},
        {"shallow=true", 200, R"({"b":true,"a":true,"10":true,"9":true,"c":"text","-1":true})"},
        // Integer keys first by value, then the others by their bytes.
        {R"(orderBy="$key"&limitToFirst=3)", 200, R"({"-1":{"x":5},"9":{"x":4},"10":{"x":3}})"},
        {R"(orderBy="$key"&limitToLast=2)", 200, R"({"b":{"x":1},"c":"text"})"},
        {R"(orderBy="$key"&startAfter="a"&limitToFirst=1)", 200, R"({"b":{"x":1}})"},
        {R"(orderBy="$key"&startAt="a"&endAt="b")", 200, R"({"a":{"x":2},"b":{"x":1}})"},
        {R"(orderBy="$key"&startAfter="9"&endAt="10")", 200, R"({"10":{"x":3}})"},
        {R"(orderBy="$key"&startAfter="c")", 200, "{}"},
        {R"(orderBy="$key"&limitToFirst=1&print=pretty)", 200, R"({"-1":{"x":5}})"},
        {"limitToFirst=1", 400, ""},
        {"startAt=%22a%22", 400, ""},
        {"orderBy=$key&limitToFirst=1", 400, ""},
        {R"(orderBy="$key"&startAt=5)", 400, ""},
        {R"(orderBy="$key"&limitToFirst=0)", 400, ""},
        {R"(orderBy="$key"&limitToFirst=1&limitToLast=1)", 400, ""},
        {R"(orderBy="$key"&startAt="a"&startAfter="a")", 400, ""},
        {R"(orderBy="x"&limitToFirst=1)", 400, ""},
        {R"(shallow=true&orderBy="$key")", 400, ""},
        {"shallow=true&limitToFirst=1", 400, ""},
    };
    httplib::Client client(fake.base());
    for (const auto& c : cases) {
        std::string query;
        for (const char ch : c.query) {
            if (ch == '"') query += "%22";
            else if (ch == '$') query += "%24";
            else query += ch;
        }
        const auto reply = client.Get(("/current/compatVotes.json" + (query.empty() ? "" : "?" + query)).c_str());
        ASSERT_TRUE(reply) << c.query;
        EXPECT_EQ(reply->status, c.status) << c.query << " " << reply->body;
        const auto body = nlohmann::json::parse(reply->body, nullptr, false);
        if (c.status == 200)
            EXPECT_EQ(body, nlohmann::json::parse(c.body)) << c.query;
        else
            EXPECT_TRUE(body.is_object() && body.contains("error")) << c.query << " " << reply->body;
    }
    // A missing path answers null, queried or not.
    const auto missing = client.Get("/current/compatVotes/nothing.json?orderBy=%22%24key%22&limitToFirst=1");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->body, "null");
}

TEST(FakeCloudProtocol, KeyOrderMatchesTheServices) {
    const std::vector<std::string> ordered = {"-2147483648", "-1", "0", "9", "10", "2147483647",
                                              "-0", "01", "2147483648", "A", "a", "ab", "b"};
    for (std::size_t i = 0; i < ordered.size(); ++i)
        for (std::size_t j = 0; j < ordered.size(); ++j)
            EXPECT_EQ(database_key_before(ordered[i], ordered[j]), i < j)
                << ordered[i] << " " << ordered[j];
}

TEST(FakeCloudProtocol, TheTokenEndpointTakesAFormOver8KB) {
    tovrin::testing::FakeCloud fake;
    httplib::Client client(fake.base());
    const auto body = "grant_type=refresh_token&refresh_token=" + std::string(9000, 'x');
    const auto reply = client.Post("/v1/token?key=" + fake.variable("TOVRIN_CLOUD_API_KEY"), body,
                                   "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400);
    EXPECT_NE(reply->body.find("INVALID_REFRESH_TOKEN"), std::string::npos) << reply->body;
}

}  // namespace
}  // namespace tovrin::cloud::testing
