// Database addresses, keys, status checks and reply bodies.
#include <gtest/gtest.h>

#include "core/cloud/store/cloud_keys.h"
#include "core/cloud/store/cloud_reply.h"

namespace tovrin::cloud {
namespace {

// Trailing slashes of the base are dropped and each segment is encoded by itself, so the slash in
// a/b becomes %2F instead of adding a level. auth comes before any extra query.
TEST(CloudKeys, RequestUrls) {
    EXPECT_EQ(db_url("https://db.example///", {}), "https://db.example/.json");
    EXPECT_EQ(db_url("https://db.example", {"users", "a/b"}, "t+k/=="),
              "https://db.example/users/a%2Fb.json?auth=t%2Bk%2F%3D%3D");
    EXPECT_EQ(db_url("https://db.example", {"x"}, std::nullopt, "shallow=true"),
              "https://db.example/x.json?shallow=true");
    EXPECT_EQ(db_url("https://db.example", {"x"}, "t", "a=1"), "https://db.example/x.json?auth=t&a=1");
    // Encoding works on UTF-8 bytes, so ü gives two escapes, and a space becomes %20, not a plus.
    EXPECT_EQ(encode_path_segment("ü~-._ Z"), "%C3%BC~-._%20Z");
}

TEST(CloudKeys, SanitizedKeysKeepTheirLength) {
    // Seven forbidden characters, the tab included, become seven underscores; ü stays.
    EXPECT_EQ(sanitize_cloud_key(".$#[]/\tü"), "_______ü");
    // The literal is split because b is a hex digit and would otherwise join the \x7f escape.
    EXPECT_EQ(sanitize_cloud_key("a\x7f" "b"), "a_b");
    EXPECT_TRUE(is_one_cloud_key("0f3a-player"));
    EXPECT_FALSE(is_one_cloud_key(""));
    EXPECT_FALSE(is_one_cloud_key("a/b"));
    EXPECT_FALSE(is_one_cloud_key("a.b"));
}

TEST(CloudReplies, StatusChecks) {
    const auto message = [](int status, std::string body = "") {
        const auto error = check_status(CloudReply{static_cast<std::uint16_t>(status), std::move(body), {}, {}}, "Publishing the modlist");
        return error ? cloud_error_message(*error) : std::string("ok");
    };
    EXPECT_EQ(message(204), "ok");
    EXPECT_EQ(message(401), "Not allowed (Publishing the modlist). Your sign-in may have expired.");
    EXPECT_EQ(message(403), message(401));
    EXPECT_EQ(message(402, "x"), "The cloud sent something unexpected: Publishing the modlist: HTTP 402 x");
    // 304 is not a success here, and an empty body leaves the space after the number.
    EXPECT_EQ(message(304), "The cloud sent something unexpected: Publishing the modlist: HTTP 304 ");
    std::string long_body;
    // Each é is two bytes, so the body has 600; the message keeps the first 400, which is 200
    // whole letters.
    for (int i = 0; i < 300; ++i) long_body += "é";
    EXPECT_EQ(message(500, long_body),
              "The cloud sent something unexpected: Publishing the modlist: HTTP 500 " +
                  long_body.substr(0, 400));
}

TEST(CloudReplies, Bodies) {
    EXPECT_TRUE(parse_reply_json(" \n\t ")->is_null());
    EXPECT_EQ(*parse_reply_json(R"({"b":1,"a":2})"), (json::Json{{"b", 1}, {"a", 2}}));
    const auto bad = parse_reply_json("{nope");
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().kind, CloudErrorKind::Unexpected);

    // The byte 0xFF is never valid UTF-8 and is replaced by U+FFFD, three bytes long.
    http::HttpResponse response{200, {{"etag", "\"abc\""}}, "ok\xff"};
    const auto reply = cloud_reply_from(response, "u");
    EXPECT_EQ(reply.etag, "\"abc\"");
    EXPECT_EQ(reply.body, "ok\xEF\xBF\xBD");
    // An ETag holding a control character is dropped, so it can't be sent back in a later request.
    response.headers = {{"ETag", "bad\x01"}};
    EXPECT_FALSE(cloud_reply_from(response, "u").etag);
}

}  // namespace
}  // namespace tovrin::cloud
