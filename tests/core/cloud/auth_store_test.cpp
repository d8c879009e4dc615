// Sign-in and database requests against the loopback fake cloud.
#include <sys/stat.h>

#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "core/cloud/records/record_time.h"
#include "support/temp_dir.h"
#include "tests/core/cloud/cloud_fixture.h"

namespace tovrin::cloud::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The mask drops the file type bits, so the result compares directly with octal permissions. info
// starts zeroed, so a path stat can't fill in reads as 0 and fails the 0600 and 0700 checks.
unsigned mode_of(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

using CloudAuth = CloudFixture;

// With no identity on disk, the first call signs up and writes three private files: the identity,
// its backup and the session cache. The backup's folder must be private as well.
TEST_F(CloudAuth, SignUpWritesThePrivateIdentityAndItsBackupOnce) {
    auto client = auth();
    const auto session = get_id_token(*client, false);
    ASSERT_TRUE(session.ok()) << cloud_error_message(session.error());
    const auto identity_path = manager() / "firebase-auth.json";
    EXPECT_EQ(mode_of(identity_path), 0600u);
    EXPECT_EQ(mode_of(backup()), 0600u);
    EXPECT_EQ(mode_of(backup().parent_path()), 0700u);
    EXPECT_EQ(mode_of(manager() / "tovrin3-firebase-session.json"), 0600u);
    const auto text = tovrin::testing::read_file(identity_path);
    const auto keys = Json::parse(text);
    std::vector<std::string> order;
    // ordered_json keeps the keys in file order, so this checks the order they were written in,
    // not just their presence.
    for (const auto& [key, value] : keys.items()) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"idToken", "refreshToken", "expirationUtc", "userId"}));
    EXPECT_EQ(keys["userId"], session->userId);
    EXPECT_EQ(tovrin::testing::read_file(backup()), text);

    // A fresh client reuses the stored session without a request.
    const auto before = fake.requests().size();
    // The new client has nothing in memory, so an unchanged request count shows that its session
    // came from disk.
    auto again = auth();
    ASSERT_TRUE(get_id_token(*again, false).ok());
    EXPECT_EQ(fake.requests().size(), before);
    // Forced: always a refresh.
    ASSERT_TRUE(get_id_token(*again, true).ok());
    // The one token request is the forced refresh. One sign-up in total shows that neither the
    // second client nor the forced call made another account.
    EXPECT_EQ(count_requests("POST", "/v1/token"), 1);
    EXPECT_EQ(count_requests("POST", "/v1/accounts:signUp"), 1);
}

// Both calls share one client and may start before it has an account. If each signed up by itself,
// the user ids would differ and two sign-ups would be counted, so the later caller has to end up
// with the first one's account.
TEST_F(CloudAuth, ConcurrentFirstCallsMakeOneAccount) {
    auto client = auth();
    auto first = std::async(std::launch::async, [&] { return get_id_token(*client, false); });
    auto second = std::async(std::launch::async, [&] { return get_id_token(*client, false); });
    const auto a = first.get();
    const auto b = second.get();
    ASSERT_TRUE(a.ok());
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(a->userId, b->userId);
    EXPECT_EQ(count_requests("POST", "/v1/accounts:signUp"), 1);
}

// The file is valid JSON but has an empty idToken, and no backup path is given to restore from.
// Creating the client still works; the error comes from get_id_token. The file must stay byte for
// byte as it was, because signing up over it would replace whatever identity it held.
TEST_F(CloudAuth, AnExistingUnusableIdentityBlocksSignUpWithWriteFailed) {
    home.write("manager/firebase-auth.json", "{\"idToken\":\"\"}");
    auto client = new_auth_client(manager(), std::nullopt, current());
    const auto session = get_id_token(**client, false);
    ASSERT_FALSE(session.ok());
    EXPECT_EQ(session.error().kind, CloudErrorKind::WriteFailed);
    EXPECT_EQ(tovrin::testing::read_file(manager() / "firebase-auth.json"), "{\"idToken\":\"\"}");
}

TEST_F(CloudAuth, StoredTokensAndTheTwoMinuteMargin) {
    const auto account = write_identity("current");
    const auto with_expiry = [&](double seconds_left) {
        Json file = {{"idToken", account["idToken"]}, {"refreshToken", account["refreshToken"]},
                     {"expirationUtc", expiration_text(unix_ms(std::chrono::system_clock::now()) + seconds_left * 1000)},
                     {"userId", account["localId"]}};
        // A session cached by an earlier step could answer in place of the identity file under
        // test, so it is removed first.
        fs::remove(manager() / "tovrin3-firebase-session.json");
        home.write("manager/firebase-auth.json", file.dump());
    };
    // The margin is 120 seconds. With 121 left the stored token is used as it is, and with 119
    // left it counts as expired and is refreshed. The one second to spare is all the time this
    // call has before it would cross the margin.
    with_expiry(121);
    ASSERT_TRUE(get_id_token(*auth(), false).ok());
    EXPECT_EQ(count_requests("POST", "/v1/token"), 0);
    with_expiry(119);
    ASSERT_TRUE(get_id_token(*auth(), false).ok());
    EXPECT_EQ(count_requests("POST", "/v1/token"), 1);
    // The refreshed session was cached: the next client uses it.
    ASSERT_TRUE(get_id_token(*auth(), false).ok());
    EXPECT_EQ(count_requests("POST", "/v1/token"), 1);
}

TEST_F(CloudAuth, RefreshFailures) {
    // write_identity leaves expirationUtc empty, yet an account of the previous project is
    // reported as NeedsMove, a kind of its own that callers can tell from a failed refresh.
    write_identity("previous");
    const auto moved = get_id_token(*auth(), false);
    ASSERT_FALSE(moved.ok());
    EXPECT_EQ(moved.error().kind, CloudErrorKind::NeedsMove);

    // Replaces the previous project's identity. Its empty expiry forces a refresh, which is how
    // the call reaches the prepared 400 reply.
    write_identity("current");
    fake.knob({{"path", "/v1/token"}, {"status", 400}, {"body", R"({"error":{"message":"TOKEN_EXPIRED"}})"}});
    const auto refused = get_id_token(*auth(), false);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(cloud_error_message(refused.error()),
              "Couldn't sign in: token refresh returned 400 Bad Request (TOKEN_EXPIRED)");
    // Status 200 is not enough: the reply's user_id is "other", not the saved userId, so the
    // refreshed token is refused rather than stored under the wrong account.
    fake.knob({{"path", "/v1/token"}, {"status", 200}, {"body", R"({"id_token":"x","user_id":"other"})"}});
    EXPECT_EQ(cloud_error_message(get_id_token(*auth(), false).error()),
              "Couldn't sign in: the refreshed account doesn't match the saved identity");
}

TEST_F(CloudAuth, MissingIdentityIsRestoredFromTheBackup) {
    // Signing up once creates both the identity and the backup, so deleting the identity leaves
    // only the copy to load from.
    ASSERT_TRUE(get_id_token(*auth(), false).ok());
    fs::remove(manager() / "firebase-auth.json");
    std::vector<std::string> lines;
    auto options = AuthClientOptions{};
    // The callback holds lines by reference; lines is declared before the client and so outlives
    // it.
    options.log = [&](AuthLogLevel, const std::string& text) { lines.push_back(text); };
    auto client = new_auth_client(manager(), backup(), current(), options);
    ASSERT_TRUE(load_identity(**client));
    EXPECT_TRUE(fs::exists(manager() / "firebase-auth.json"));
    EXPECT_EQ(mode_of(manager() / "firebase-auth.json"), 0600u);
    EXPECT_EQ(lines, std::vector<std::string>{"Restored firebase-auth.json from the TOVRIN Backup copy"});
}

TEST_F(CloudAuth, AFailedSessionCacheWarnsWithoutTheTokens) {
    // A folder where the cache file belongs makes its write fail.
    fs::create_directories(manager() / "tovrin3-firebase-session.json");
    std::vector<std::string> lines;
    auto options = AuthClientOptions{};
    options.log = [&](AuthLogLevel, const std::string& text) { lines.push_back(text); };
    auto client = new_auth_client(manager(), backup(), current(), options);
    // The cache only saves a later refresh, so failing to write it must not fail the sign-in.
    const auto session = get_id_token(**client, false);
    ASSERT_TRUE(session.ok()) << cloud_error_message(session.error());
    const auto refresh_token =
        Json::parse(tovrin::testing::read_file(manager() / "firebase-auth.json"))["refreshToken"];
    const std::string prefix = "Could not cache the cloud session: ";
    // Without this check an empty log would skip the loop and pass with nothing tested.
    ASSERT_FALSE(lines.empty());
    for (const auto& line : lines) {
        // rfind with position 0 can match only at the start, so this is a starts-with test.
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        EXPECT_EQ(line.find(session->idToken), std::string::npos);
        EXPECT_EQ(line.find(refresh_token.get<std::string>()), std::string::npos);
    }
}

using CloudStoreRequests = CloudFixture;

// The first 401 leads to one token refresh and a second GET. The second 401 is handed back as an
// ordinary reply with its status, not as an error, and there is no third try.
TEST_F(CloudStoreRequests, RefusedTwiceIsSentTwiceWithOneRefresh) {
    auto client = auth();
    const auto s = store(client);
    ASSERT_TRUE(get_id_token(*client, false).ok());
    fake.knob({{"path", ""}, {"status", 401}, {"count", 2}});
    const auto reply = authed_request(s, "GET", {"owners", "p"});
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply->status, 401);
    EXPECT_EQ(count_requests("GET", "/current/owners/p.json"), 2);
    EXPECT_EQ(count_requests("POST", "/v1/token"), 1);
    // Holds when the session cache is gone or has a different idToken from the identity file. The
    // && keeps a missing cache from being read.
    EXPECT_FALSE(fs::exists(manager() / "tovrin3-firebase-session.json") &&
                 Json::parse(tovrin::testing::read_file(manager() / "tovrin3-firebase-session.json"))["idToken"] ==
                     Json::parse(tovrin::testing::read_file(manager() / "firebase-auth.json"))["idToken"]);
}

TEST_F(CloudStoreRequests, ConditionalReadsUseTheETag) {
    fake.seed({{"current", {{"registrySummaries", {{"r1", {{"content", Json::object({{"name", "x"}})}}}}}}}});
    const auto s = store(auth());
    // Without an ETag the full data comes back with status 200 and a tag; sending that tag again
    // gives 304 while the data is unchanged.
    const auto first = conditional_get(s, {"registrySummaries"}, std::nullopt);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->status, 200);
    ASSERT_TRUE(first->etag);
    EXPECT_EQ(first->uid, "") << "no identity yet";
    const auto second = conditional_get(s, {"registrySummaries"}, first->etag);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second->status, 304);
    EXPECT_EQ(count_requests("POST", "/v1/accounts:signUp"), 0) << "public reads never sign in";
    // A path with no data gives a JSON null body, not an error.
    EXPECT_TRUE(parse_reply_json(conditional_get(s, {"registry", "none"}, std::nullopt)->body)->is_null());
}

TEST_F(CloudStoreRequests, FailuresNeverShowTheToken) {
    auto client = auth();
    const auto session = get_id_token(*client, false);
    ASSERT_TRUE(session.ok());
    fake.knob({{"path", ""}, {"drop", true}});
    const auto reply = authed_request(store(client), "GET", {"owners", "p"});
    ASSERT_FALSE(reply.ok());
    const auto text = cloud_error_message(reply.error());
    EXPECT_EQ(text.rfind("Couldn't reach the cloud: ", 0), 0u) << text;
    EXPECT_EQ(text.find(session->idToken), std::string::npos);
    // The token travels in the address as the auth parameter, so an error text quoting the address
    // would reveal it.
    EXPECT_EQ(text.find("auth="), std::string::npos) << text;

    auto no_database = current();
    // An empty database_url in the store's config stops both kinds of request with the same
    // message, even with a signed-in client.
    no_database.database_url.clear();
    auto s = store(client);
    s.config = no_database;
    EXPECT_EQ(cloud_error_message(authed_request(s, "GET", {"x"}).error()),
              "The community store isn't set up in this build of Tovrin.");
    EXPECT_EQ(cloud_error_message(conditional_get(s, {"x"}, std::nullopt).error()),
              "The community store isn't set up in this build of Tovrin.");
}

TEST_F(CloudStoreRequests, OnlyGetsAskForAnETagAndTheFakeKeepsItsRules) {
    const auto s = store(auth());
    // ok() only says that a reply arrived; the refusal shows in the status. The body is a JSON
    // string, so its inner quotes are part of what is sent.
    ASSERT_TRUE(authed_request(s, "PUT", {"owners", "p"}, std::nullopt, "\"someone-else\"").ok());
    EXPECT_EQ(authed_request(s, "PUT", {"owners", "p"}, std::nullopt, "\"someone-else\"")->status, 401)
        << "an owner may only be written with the writer's own uid";
    EXPECT_EQ(authed_request(s, "PUT", {"users", "p", "slot1"}, std::nullopt, "{}")->status, 401);
    // The same call reads registrySummaries without signing in, but owners is refused.
    EXPECT_EQ(conditional_get(s, {"owners", "p"}, std::nullopt)->status, 401);
}

}  // namespace
}  // namespace tovrin::cloud::testing
