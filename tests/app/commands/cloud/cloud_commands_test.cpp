// The cloud commands through `tovrin-devtool call`, as real processes in a home of their own with
// the cloud variables pointing at fake-cloud: status, publishing, what the files and logs hold,
// and the identity move between the fake's two projects.
#include "cloud_call_fixture.h"

namespace tovrin::app::testing {
namespace {

// Drives the cloud commands one process at a time, so state passes from one call to the next only
// through the files in home and the fake's tree. Each test compares a reply with what lies behind
// it: the requests the fake recorded, the files on disk and the text that was logged. Request
// counts taken before and after a step show which steps stay off the network.
TEST_F(CloudCommands, StatusPublishingAndSecrets) {
    const auto first = call("cloud_status");
    EXPECT_EQ(first, Json::parse(R"({"offline":false,"hasIdentity":false,"playerName":"Tester",
        "playerProblem":null,"legacyIdentity":false,"signInProblem":null})"));
    EXPECT_EQ(request_count(), 0u) << "no identity: no request";

    const auto id = save_list("One", "1.0.0", "first");
    const auto published = call("publish_saved_modlist", {{"id", id}});
    ASSERT_TRUE(published.contains("published")) << published;
    const auto registry_id = published["published"]["registryId"].get<std::string>();
    EXPECT_EQ(registry_id.size(), 32u);
    // 32 characters with a 4 at index 12 is a version 4 UUID without its dashes: the version digit
    // follows the first groups of 8 and 4.
    EXPECT_EQ(registry_id[12], '4');
    EXPECT_EQ(published["published"]["revision"], 1.0);
    // One PATCH carries the whole publish. Its four keys are full paths, so the slot and the
    // summary travel in the same request.
    ASSERT_EQ(patches(), 1);
    Json patch;
    for (const auto& r : fake.requests())
        if (r["method"] == "PATCH") patch = Json::parse(r["body"].get<std::string>());
    EXPECT_EQ(patch.size(), 4u);
    EXPECT_TRUE(patch.contains("/users/P1/slot1"));
    // Compared as text because Json treats 1 and 1.0 as equal; only the dump shows that the number
    // is sent with its decimal part.
    EXPECT_EQ(patch["/users/P1/slot1"]["revision"].dump(), "1.0");
    EXPECT_TRUE(patch.contains("/registrySummaries/" + registry_id));

    const auto identity_path = manager() / "firebase-auth.json";
    struct stat info {};
    ASSERT_EQ(::stat(identity_path.c_str(), &info), 0);
    // The mask drops the file type bits. What remains must be read and write for the owner alone,
    // since the file holds tokens.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto identity = Json::parse(tovrin::testing::read_file(identity_path));
    std::vector<std::string> keys;
    for (const auto& [key, value] : identity.items()) keys.push_back(key);
    // Json here is ordered_json, so this checks the order of the keys in the file as well as their
    // names.
    EXPECT_EQ(keys, (std::vector<std::string>{"idToken", "refreshToken", "expirationUtc", "userId"}));

    const auto requests = request_count();
    const auto signed_in = call("cloud_status");
    EXPECT_EQ(signed_in["hasIdentity"], true);
    EXPECT_TRUE(signed_in["signInProblem"].is_null());
    EXPECT_EQ(request_count(), requests) << "a fresh stored token needs no request";

    // A changed description alone keeps revision 1, while the mod version going from 1.0.0 to
    // 1.0.1 raises it to 2. save_list carries the published block over, so both calls update the
    // same online list.
    save_list("One", "1.0.0", "second");
    EXPECT_EQ(call("publish_saved_modlist", {{"id", id}})["published"]["revision"], 1.0);
    save_list("One", "1.0.1", "second");
    EXPECT_EQ(call("publish_saved_modlist", {{"id", id}})["published"]["revision"], 2.0);

    // Together with One these four fill the limit of five, which makes F the sixth and refused.
    for (const char* name : {"B", "C", "D", "E"})
        ASSERT_TRUE(call("publish_saved_modlist", {{"id", save_list(name)}}).contains("published"));
    const auto before = patches();
    EXPECT_EQ(call("publish_saved_modlist", {{"id", save_list("F")}}),
              (Json{{"message", "You can publish up to 5 modlists. Unpublish one first."}}));
    EXPECT_EQ(patches(), before);

    const auto logged = everything_logged();
    // Proves first that the log has content; on an empty text the searches for secrets below would
    // pass without showing anything.
    EXPECT_NE(logged.find("Command publish_saved_modlist"), std::string::npos);
    const auto session = Json::parse(tovrin::testing::read_file(manager() / "tovrin3-firebase-session.json"));
    for (const auto& secret : {identity["idToken"], identity["refreshToken"], session["idToken"]})
        EXPECT_EQ(logged.find(secret.get<std::string>()), std::string::npos);
    EXPECT_EQ(logged.find(fake.variable("TOVRIN_CLOUD_API_KEY")), std::string::npos);
}

TEST_F(CloudCommands, OfflineModeMakesNoRequest) {
    // Publishing online first creates the identity that the offline status must still report.
    ASSERT_TRUE(call("publish_saved_modlist", {{"id", save_list("One")}}).contains("published"));
    home.write(".local/share/tovrin/tovrin3-settings.json", R"({"offlineMode":true})");
    const auto requests = request_count();
    const auto status = call("cloud_status");
    EXPECT_EQ(status["offline"], true);
    EXPECT_EQ(status["hasIdentity"], true);
    EXPECT_TRUE(status["signInProblem"].is_null());
    EXPECT_EQ(call("publish_saved_modlist", {{"id", "Modlists/One.json"}}),
              (Json{{"message", "Offline mode is on. Turn it off to use online modlists."}}));
    EXPECT_EQ(request_count(), requests);
}

TEST_F(CloudCommands, MovingTheIdentityFromThePreviousProject) {
    const auto old_file = previous_identity_with_a_slot();

    // The old identity is recognised from local files, as the request count of zero shows.
    const auto status = call("cloud_status");
    EXPECT_EQ(status["legacyIdentity"], true);
    EXPECT_EQ(request_count(), 0u);
    EXPECT_EQ(call("publish_saved_modlist", {{"id", save_list("New")}}),
              (Json{{"message", "Move your account to publish and send reports."}}));

    // An old /owners reply that says nothing ends the move before any file changes.
    fake.knob({{"path", "/previous/owners/P1.json"}, {"status", 500}, {"body", "down"}});
    EXPECT_EQ(call("move_cloud_identity"),
              (Json{{"message", "The cloud sent something unexpected: Reading your old online modlists: HTTP 500 down"}}));
    EXPECT_EQ(Json::parse(tovrin::testing::read_file(manager() / "firebase-auth.json")), old_file);
    EXPECT_FALSE(fs::exists(manager() / "firebase-auth.legacy.json"));

    // Nothing is reset after the failed try, so a move that ended early can simply be run again.
    const auto report = call("move_cloud_identity");
    EXPECT_EQ(report, (Json{{"moved", {"Old list"}},
                            {"legacyFile", (manager() / "firebase-auth.legacy.json").string()}}));
    EXPECT_TRUE(fake.tree()["current"]["users"]["P1"].contains("slot2"));
    EXPECT_EQ(call("cloud_status")["legacyIdentity"], false);
    EXPECT_EQ(call("move_cloud_identity"), (Json{{"message", "Your account is already moved."}}));
}

TEST_F(CloudCommands, MovingOntoATakenSlotKeepsTheIdentityThatOwnsThePlayerKey) {
    const auto old_file = previous_identity_with_a_slot();
    Json trees = fake.tree();
    // Only the current branch is replaced. It has the slot taken but no owner for P1, so the move
    // can claim the player key before it meets the conflict.
    trees["current"] = {{"users", {{"P1", {{"slot2", {{"registryId", "x"}, {"content", {{"name", "Taken"}}}}}}}}}};
    fake.seed(trees);

    EXPECT_EQ(call("move_cloud_identity"), (Json{{"message", "Cloud slot2 is already in use."}}));
    // By the time the slot is refused, the new account already owns P1. Putting the old identity
    // file back would leave the player key with an account this home no longer uses, so the new
    // file stays and the old one is kept as the legacy copy.
    const auto now = Json::parse(tovrin::testing::read_file(manager() / "firebase-auth.json"));
    EXPECT_NE(now["userId"], old_file["userId"]);
    EXPECT_EQ(fake.tree()["current"]["owners"]["P1"], now["userId"]);
    EXPECT_EQ(Json::parse(tovrin::testing::read_file(manager() / "firebase-auth.legacy.json")), old_file);
    EXPECT_FALSE(fs::exists(manager() / "tovrin3-firebase-session.json"));
    EXPECT_EQ(call("cloud_status")["legacyIdentity"], false);
}

}  // namespace
}  // namespace tovrin::app::testing
