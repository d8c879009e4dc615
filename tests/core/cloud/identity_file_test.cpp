// The identity file, the session cache, token claims, the written forms of times and the
// player's identity from clientsettings.json.
#include <chrono>

#include <gtest/gtest.h>

#include "core/cloud/auth/identity_file.h"
#include "core/cloud/auth/player_identity.h"
#include "core/cloud/records/record_time.h"
#include "core/text/base64.h"
#include "core/text/timestamp.h"

namespace tovrin::cloud {
namespace {

// Pins down the text the cloud account code reads and writes: identity files, cached sessions,
// token claims, times and the player's ID and name. Each test passes literal input to one reader
// or writer and compares the result exactly, without network or disk. The token tests get their
// input from this helper, which joins three parts with dots, as a JWT has them. Its middle part is
// the claims in base64 with the '=' padding dropped and '+' and '/' swapped for '-' and '_', since
// JWTs use the URL-safe alphabet.
std::string jwt_with_claims(const std::string& claims) {
    auto text = encode_base64(claims);
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (auto& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
    return "eyJhbGciOiJub25lIn0." + text + ".sig";
}

TEST(IdentityFile, ReadsAliasesAndAByteOrderMark) {
    const auto identity = parse_identity_text(
        "\xEF\xBB\xBF{\"idToken\":\" t \",\"refreshToken\":\"r\",\"uid\":\" u1 \",\"expiration\":\" e \"}");
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->idToken, "t");
    EXPECT_EQ(identity->userId, "u1");
    EXPECT_EQ(identity->expiration, "e");
    EXPECT_EQ(parse_identity_text(R"({"idToken":"t","refreshToken":"r","localId":"L"})")->userId, "L");
}

TEST(IdentityFile, UnusableFilesCountAsNone) {
    // The first case shows that a userId key, once present, stops the search for aliases even when
    // blank. The others fail on a token that trims to nothing, a missing refreshToken, a root that
    // is no object, and text that doesn't parse.
    for (const char* text : {
             R"({"idToken":"t","refreshToken":"r","userId":"","uid":"u"})",  // blank userId wins
             R"({"idToken":" ","refreshToken":"r","userId":"u"})",
             R"({"idToken":"t","userId":"u"})",
             R"([1])",
             "not json",
         })
        EXPECT_FALSE(parse_identity_text(text)) << text;
}

TEST(IdentityFile, WrittenWithItsKeysInOrder) {
    EXPECT_EQ(identity_file_text({"t", "r", "2026-01-01T00:00:00+00:00", "u"}),
              "{\n  \"idToken\": \"t\",\n  \"refreshToken\": \"r\",\n"
              "  \"expirationUtc\": \"2026-01-01T00:00:00+00:00\",\n  \"userId\": \"u\"\n}");
}

TEST(SessionCache, RoundTripAndRefusals) {
    const Session session{"tok", "u", 1700000000000.0};
    const auto text = session_cache_text(session);
    EXPECT_NE(text.find("\"expiresMs\": 1700000000000.0"), std::string::npos) << text;
    const auto read = parse_session_cache(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->idToken, "tok");
    // A quoted number is refused, not converted, and a cache without a userId counts as none.
    EXPECT_FALSE(parse_session_cache(R"({"idToken":"t","userId":"u","expiresMs":"1"})"));
    EXPECT_FALSE(parse_session_cache(R"({"idToken":"t","expiresMs":1})"));
}

TEST(TokenClaims, AudienceFromAudOrIssuer) {
    EXPECT_EQ(token_audience(jwt_with_claims(R"({"aud":"proj-a","iss":"x/proj-b"})")), "proj-a");
    // Without an aud claim, the audience is what follows the issuer's last slash.
    EXPECT_EQ(token_audience(jwt_with_claims(R"({"iss":"https://issuer/proj-b"})")), "proj-b");
    EXPECT_FALSE(token_audience("no-dots-here"));
    EXPECT_FALSE(token_audience("a.%%%.c"));
    EXPECT_FALSE(token_audience(jwt_with_claims("[1]")));
}

TEST(RecordTimes, TheThreeWrittenForms) {
    using namespace std::chrono;
    // 1767225600 is the start of 2026 in UTC; the other 97445 seconds are one day, 3 h, 4 min and
    // 5 s.
    const system_clock::time_point t{seconds(1767323045) + microseconds(123456)};
    EXPECT_EQ(record_time_text(t), "2026-01-02T03:04:05.123456Z");
    EXPECT_EQ(published_time_text(t), "2026-01-02T03:04:05.123456+00:00");
    EXPECT_EQ(published_time_text(system_clock::time_point{seconds(1767323045)}),
              "2026-01-02T03:04:05+00:00");
    // The published form drops a zero fraction and otherwise writes three or six digits, so 5 ms
    // reads ".005".
    EXPECT_EQ(published_time_text(system_clock::time_point{seconds(1767323045) + milliseconds(5)}),
              "2026-01-02T03:04:05.005+00:00");
    EXPECT_EQ(expiration_text(1767323045000.0), "2026-01-02T03:04:05+00:00");
    EXPECT_EQ(expiration_text(1767323045120.0), "2026-01-02T03:04:05.120+00:00");
    // A time too large for a calendar date gives empty text.
    EXPECT_EQ(expiration_text(1e300), "");
    EXPECT_EQ(parse_timestamp_ms(expiration_text(1767323045120.0)), 1767323045120.0);
}

TEST(PlayerIdentity, TheIdIsAskedForFirstAndBothAreTrimmed) {
    const auto identity = [](const char* strings) {
        ClientSettings settings;
        settings.document = json::Json{{"stringSettings", json::Json::parse(strings)}};
        auto player = player_identity_from(settings);
        return player ? player->uid + "|" + player->name : cloud_error_message(player.error());
    };
    EXPECT_EQ(identity(R"({"PlayerUid":" u1 ","playername":" Ann "})"), "u1|Ann");
    EXPECT_EQ(identity(R"({})"), "No player ID yet. Start the game once first.");
    // The name is valid here, yet the blank ID decides the message.
    EXPECT_EQ(identity(R"({"playeruid":"  ","playername":"Ann"})"),
              "No player ID yet. Start the game once first.");
    EXPECT_EQ(identity(R"({"playeruid":"u1","playername":""})"),
              "No player name yet. Set one in the game first.");
}

}  // namespace
}  // namespace tovrin::cloud
