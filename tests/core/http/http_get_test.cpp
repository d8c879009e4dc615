/*
 * Sends real requests with http_get to a local server and checks both the reply and what the
 * server saw. Handlers record headers or count visits, which shows whether a request was made at
 * all and not only what the caller was told. The tests cover redirects, the body cap, the total
 * time-out, header checks and the wording of errors. A reply with an error status is still a
 * successful call; an error result means that no acceptable reply was obtained.
 */
#include "core/http/http_get.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

#include "core/http/address_policy.h"
#include "core/http/http_client.h"
#include "tests/core/http/loopback_server.h"

namespace tovrin::http {
namespace {

using tovrin::testing::LoopbackServer;

// Plain http to the local server needs allow_loopback_http; tests that want a refusal change their
// own copy of these options.
RequestOptions loopback_options() {
    RequestOptions options;
    options.user_agent = "Tovrin/3.0.2";
    options.allow_loopback_http = true;
    return options;
}

TEST(HttpGet, ReturnsStatusHeadersAndBodyAndSendsUserAgentAndHeaders) {
    LoopbackServer feed;
    std::string seen_agent, seen_accept;
    feed.server().Get("/hello", [&](const httplib::Request& req, httplib::Response& res) {
        seen_agent = req.get_header_value("User-Agent");
        seen_accept = req.get_header_value("Accept");
        // 201 and not 200, so the test shows that the status is passed on and that is_success
        // covers more than 200.
        res.status = 201;
        res.set_header("X-Feed", "yes");
        res.set_content("hello body", "text/plain");
    });
    feed.start();

    auto options = loopback_options();
    options.headers.push_back({"Accept", "application/vnd.github+json"});
    const auto reply = http_get(feed.url("/hello"), options);
    ASSERT_TRUE(reply.ok()) << reply.error().text;
    EXPECT_EQ(reply->status, 201);
    EXPECT_TRUE(reply->is_success());
    // The server sent "X-Feed"; looking it up in lower case checks that names match regardless of
    // case.
    EXPECT_EQ(reply->header("x-feed").value_or(""), "yes");
    EXPECT_EQ(reply->body, "hello body");
    EXPECT_EQ(seen_agent, "Tovrin/3.0.2");
    EXPECT_EQ(seen_accept, "application/vnd.github+json");
}

TEST(HttpGet, PlainHttpIsRefusedBeforeAnyRequestUnlessLoopbackIsAllowed) {
    LoopbackServer feed;
    // Incremented on the server's thread and read on the test's, hence atomic.
    std::atomic<int> requests{0};
    feed.server().Get("/x", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.set_content("x", "text/plain");
    });
    feed.start();

    auto options = loopback_options();
    options.allow_loopback_http = false;
    const auto refused = http_get(feed.url("/x"), options);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().kind, HttpErrorKind::RefusedAddress);
    // The error alone would not prove that nothing was sent; the count does. The allowed call
    // below then raises it to 1, so the counter is known to work.
    EXPECT_EQ(requests.load(), 0);
    EXPECT_TRUE(http_get(feed.url("/x"), loopback_options()).ok());
    EXPECT_EQ(requests.load(), 1);
}

TEST(HttpGet, RedirectsAreFollowedUnderThePolicyOrReturnedWhenOff) {
    LoopbackServer feed;
    std::atomic<int> loop_visits{0};
    feed.server().Get("/moved", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("/final", 302);
    });
    feed.server().Get("/final", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("final", "text/plain");
    });
    feed.server().Get("/loop", [&](const httplib::Request&, httplib::Response& res) {
        ++loop_visits;
        res.set_redirect("/loop", 302);
    });
    feed.server().Get("/to-insecure", [](const httplib::Request&, httplib::Response& res) {
        // The policy must refuse this hop before anything is sent to that host, so the test does
        // not need it to be reachable.
        res.set_redirect("http://example.com/final", 301);
    });
    feed.start();

    const auto followed = http_get(feed.url("/moved"), loopback_options());
    ASSERT_TRUE(followed.ok()) << followed.error().text;
    EXPECT_EQ(followed->status, 200);
    EXPECT_EQ(followed->body, "final");

    auto not_following = loopback_options();
    // With following off, a redirect is an ordinary reply: the call succeeds with status 302.
    not_following.follow_redirects = false;
    const auto unfollowed = http_get(feed.url("/moved"), not_following);
    ASSERT_TRUE(unfollowed.ok());
    EXPECT_EQ(unfollowed->status, 302);
    // Location comes back as the server wrote it, still relative and not joined to the request
    // address.
    EXPECT_EQ(unfollowed->header("Location").value_or(""), "/final");

    const auto looping = http_get(feed.url("/loop"), loopback_options());
    ASSERT_FALSE(looping.ok());
    EXPECT_EQ(looping.error().text, "too many redirects");
    EXPECT_EQ(loop_visits.load(), 10);  // the first request and nine redirects

    // The first request is allowed as loopback http, but every redirect target is judged anew, and
    // example.com is not loopback.
    const auto insecure = http_get(feed.url("/to-insecure"), loopback_options());
    ASSERT_FALSE(insecure.ok());
    EXPECT_EQ(insecure.error().text, "refused a redirect to an insecure (http) address");
}

TEST(HttpGet, BodyLargerThanTheCapFailsWithOrWithoutContentLength) {
    LoopbackServer feed;
    // 5000 bytes against caps of 4999 and 5000 test both sides of the limit, one byte apart.
    const std::string big(5000, 'x');
    feed.server().Get("/sized", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(big, "application/octet-stream");
    });
    feed.server().Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream",
                                         [&](size_t offset, httplib::DataSink& sink) {
                                             if (offset >= big.size()) {
                                                 sink.done();
                                             } else {
                                                 // Pieces start at offsets 0, 1000, 2000, 3000 and
                                                 // 4000. The size of big must stay a multiple of
                                                 // 1000, or the last write would read past its end.
                                                 sink.write(big.data() + offset, 1000);
                                             }
                                             return true;
                                         });
    });
    feed.start();

    // /sized announces its length up front, while /chunked does not, so there the excess can only
    // be found by counting the bytes received.
    for (const char* path : {"/sized", "/chunked"}) {
        auto options = loopback_options();
        options.max_body_bytes = 4999;
        const auto capped = http_get(feed.url(path), options);
        ASSERT_FALSE(capped.ok()) << path;
        EXPECT_EQ(capped.error().kind, HttpErrorKind::TooLarge) << path;
        options.max_body_bytes = 5000;
        const auto fits = http_get(feed.url(path), options);
        ASSERT_TRUE(fits.ok()) << path << ": " << fits.error().text;
        EXPECT_EQ(fits->body, big);
    }
}

TEST(HttpGet, ErrorTextsNeverCarryQueriesOrHeaders) {
    LoopbackServer feed;
    feed.server().Get("/fail", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("broken", "text/plain");
    });
    feed.start();

    auto options = loopback_options();
    options.headers.push_back({"Authorization", "Bearer HEADER-SECRET"});
    // The markers in the query and in the header above both contain SECRET, so one search at the
    // end finds either of them in a message.
    const auto address = feed.url("/fail?auth=QUERY-SECRET");
    const auto failed = http_get(address, options);
    // Status 500 does not fail the call. The caller turns it into an error with status_error,
    // passing the address through shown_address so that the query is gone.
    ASSERT_TRUE(failed.ok());
    EXPECT_TRUE(failed->is_error_status());
    const auto status_text = status_error(failed->status, shown_address(address)).text;
    EXPECT_EQ(status_text, "HTTP status 500 Internal Server Error for " + feed.url("/fail"));

    // A port nothing listens on: bind one, then close it.
    const int closed_port = tovrin::testing::closed_loopback_port();
    const auto unreachable = http_get(
        "http://127.0.0.1:" + std::to_string(closed_port) + "/x?auth=QUERY-SECRET", options);
    // With nothing listening the connection fails, which gives an error text made by the client
    // itself and not from a status.
    ASSERT_FALSE(unreachable.ok());
    EXPECT_EQ(unreachable.error().kind, HttpErrorKind::Connect);
    // Both texts are searched: one built from a reply, the other from a failed connection.
    for (const auto& text : {status_text, unreachable.error().text}) {
        EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
        EXPECT_EQ(text.find("Bearer"), std::string::npos) << text;
    }
}

TEST(HttpGet, TotalTimeoutEndsAStalledReply) {
    LoopbackServer feed;
    std::mutex mutex;
    std::condition_variable released_cv;
    bool released = false;
    feed.server().Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mutex);
        // The handler holds back the whole reply, headers included. The 10 s limit lets it finish
        // even if it is not released.
        released_cv.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
        res.set_content("late", "text/plain");
    });
    feed.start();

    auto options = loopback_options();
    // 200 ms is far below the handler's 10 s, so the time-out must be what ends the call.
    options.total_timeout = std::chrono::milliseconds(200);
    const auto stalled = http_get(feed.url("/stall"), options);
    {
        // The handler is released before the assertions, which may return early, so that it does
        // not sit out the rest of its 10 s.
        std::lock_guard lock(mutex);
        released = true;
    }
    released_cv.notify_all();
    ASSERT_FALSE(stalled.ok());
    EXPECT_EQ(stalled.error().kind, HttpErrorKind::Timeout);
}

TEST(HttpGet, HeadersThatCouldInjectLinesAreRefused) {
    auto options = loopback_options();
    // The line break inside the value would end this header and begin a second one in the request.
    options.headers.push_back({"X-Note", "fine\r\nX-Injected: yes"});
    const auto refused = http_get("http://127.0.0.1:1/", options);
    ASSERT_FALSE(refused.ok());
    // Setup and not Connect shows that the refusal came from checking the options, not from trying
    // the address.
    EXPECT_EQ(refused.error().kind, HttpErrorKind::Setup);

    auto bad_agent = loopback_options();
    // A lone line feed is enough to be refused, and for the user agent this already happens when
    // the client is created, before there is any address.
    bad_agent.user_agent = "Tovrin\nX-Injected: yes";
    const auto client = HttpClient::create(bad_agent);
    ASSERT_FALSE(client.ok());
    EXPECT_EQ(client.error().kind, HttpErrorKind::Setup);
    // The same options with the normal user agent are accepted, so the refusal above is due to the
    // line feed alone.
    EXPECT_TRUE(HttpClient::create(loopback_options()).ok());
}

}  // namespace
}  // namespace tovrin::http
