// Requests of any method with a body, against a loopback server that echoes what it received, and
// the reason phrases that messages show with a status.
#include <gtest/gtest.h>

#include "core/http/http_client.h"
#include "core/http/http_status.h"
#include "tests/core/http/loopback_server.h"

namespace tovrin::http {
namespace {

using tovrin::testing::LoopbackServer;

// One handler answers all four methods and packs the method, the Content-Type header and the body
// into its reply, so one string comparison checks all that arrived. A PUT of `"uid"` comes back as
// `PUT application/json "uid"`.
TEST(HttpRequest, EveryMethodSendsItsBodyAndContentType) {
    LoopbackServer server;
    const auto echo = [](const httplib::Request& req, httplib::Response& res) {
        // A 204 response carries no content, so the DELETE case is judged by its status instead of
        // the echoed text.
        res.status = req.method == "DELETE" ? 204 : 200;
        res.set_content(req.method + " " + req.get_header_value("Content-Type") + " " + req.body,
                        "text/plain");
    };
    server.server().Put("/x", echo);
    server.server().Patch("/x", echo);
    server.server().Post("/x", echo);
    server.server().Delete("/x", echo);
    // The port is 0 until start() binds the socket, so url() gives a usable address only after
    // this call.
    server.start();

    RequestOptions defaults;
    defaults.allow_loopback_http = true;
    auto client = HttpClient::create(defaults);
    ASSERT_TRUE(client.ok()) << client.error().text;
    struct Case {
        const char* method;
        const char* content_type;
        std::optional<std::string> body;
        const char* echoed;
    };
    const Case cases[] = {
        {"PUT", "application/json", R"("uid")", R"(PUT application/json "uid")"},
        {"PATCH", "application/json", R"({"/a":null})", R"(PATCH application/json {"/a":null})"},
        {"POST", "application/x-www-form-urlencoded", "a=1&b=%2F",
         "POST application/x-www-form-urlencoded a=1&b=%2F"},
        {"DELETE", nullptr, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        // Each case works on its own copy of the options, so a Content-Type pushed for one request
        // does not reach the next.
        auto options = client->options();
        if (c.content_type != nullptr) options.headers.push_back({"Content-Type", c.content_type});
        const auto reply = client->request(c.method, server.url("/x"), options, c.body);
        ASSERT_TRUE(reply.ok()) << c.method << ": " << reply.error().text;
        if (c.body) EXPECT_EQ(reply->body, c.echoed) << c.method;
        else EXPECT_EQ(reply->status, 204) << c.method;
    }
}

TEST(HttpStatus, ReasonPhrases) {
    EXPECT_EQ(status_with_reason(400), "400 Bad Request");
    EXPECT_EQ(status_with_reason(404), "404 Not Found");
    EXPECT_EQ(status_with_reason(503), "503 Service Unavailable");
    // A code without a phrase is shown as the bare number, with no space after it.
    EXPECT_EQ(status_with_reason(599), "599") << "no standard phrase";
}

}  // namespace
}  // namespace tovrin::http
