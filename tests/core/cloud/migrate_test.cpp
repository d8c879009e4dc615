// The identity move between the fake's two projects.
#include <gtest/gtest.h>

#include "core/cloud/migrate/migrate.h"
#include "tests/core/cloud/cloud_fixture.h"

namespace tovrin::cloud::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Runs the whole identity move against the fake's previous and current projects and checks what is
// left in the files and in the database tree. Most tests start from an old account that owns
// player P1's slots, let one step go wrong through a canned reply or a taken slot, and then call
// move_identity. What must hold afterwards depends on how far the move got: before the new account
// owns P1, a failure leaves the old files as they were; after that, the new identity stays.
class CloudMove : public CloudFixture {
protected:
    const PlayerIdentity player{"P1", "Tester"};

    // Filled by position: the manager folder, the backup identity file, the project moved from,
    // the one moved to, and the cache folder. Swapping the two projects would still compile.
    MigrationSetup setup() const {
        return {manager(), backup(), previous(), current(), manager() / "Temp Cache" / "Firebase Cache", {}};
    }

    // An identity of the previous project that owns P1's slots there, with slots 1 and 3.
    Json old_identity_with_slots() {
        // Must come first: the backup below is a copy of the identity file this call writes, so
        // both start out byte for byte the same.
        const auto account = write_identity("previous");
        home.write("local/TOVRIN Backup/firebase-auth.json",
                   tovrin::testing::read_file(manager() / "firebase-auth.json"));
        const auto uid = account["localId"].get<std::string>();
        // The owners entry ties P1 to the old account. Slot 1 has a name and slot 3 has none,
        // which lets a test see what the report calls an unnamed list.
        fake.seed({{"previous",
                    {{"owners", {{"P1", uid}}},
                     {"users", {{"P1", {{"slot1", {{"registryId", "old1"}, {"content", {{"name", "First"}, {"mods", Json::array()}}}}},
                                        {"slot3", {{"registryId", "old3"}, {"content", {{"mods", Json::array()}}}}}}}}}}}});
        return account;
    }
};

TEST_F(CloudMove, RepublishesTheOldSlotsUnderANewIdentity) {
    const auto old = old_identity_with_slots();
    // Takes the first legacy name in the manager folder only, so the old identity goes to
    // ".legacy.2" there while the backup folder still uses the plain name.
    home.write("manager/firebase-auth.legacy.json", "{}");
    const auto report = move_identity(setup(), player);
    ASSERT_TRUE(report.ok()) << cloud_error_message(report.error());
    // A list without a name is reported by its slot key.
    EXPECT_EQ(report->moved, (std::vector<std::string>{"First", "slot3"}));
    EXPECT_EQ(report->legacyFile, (manager() / "firebase-auth.legacy.2.json").string());
    EXPECT_EQ(read_identity_file(manager() / "firebase-auth.legacy.2.json")->userId, old["localId"]);
    const auto now = read_identity_file(manager() / "firebase-auth.json");
    ASSERT_TRUE(now);
    EXPECT_NE(now->userId, old["localId"]);
    EXPECT_EQ(read_identity_file(backup())->userId, now->userId);
    EXPECT_TRUE(fs::exists(backup().parent_path() / "firebase-auth.legacy.json"));
    const auto slots = fake.tree()["current"]["users"]["P1"];
    EXPECT_TRUE(slots.contains("slot1"));
    EXPECT_TRUE(slots.contains("slot3"));
    // The copy is published under a fresh registry ID; the old one is not carried over.
    EXPECT_NE(slots["slot1"]["registryId"], "old1");
    EXPECT_FALSE(fs::exists(manager() / "tovrin3-firebase-session-legacy.json"));
}

TEST_F(CloudMove, AnOldOwnersFailureChangesNoFile) {
    old_identity_with_slots();
    const auto before = tovrin::testing::read_file(manager() / "firebase-auth.json");
    // The owners entry is read before any file is moved, so this failure must leave both identity
    // files unchanged and no legacy copy.
    fake.knob({{"path", "/previous/owners/P1.json"}, {"status", 500}, {"body", "boom"}});
    const auto report = move_identity(setup(), player);
    ASSERT_FALSE(report.ok());
    EXPECT_EQ(cloud_error_message(report.error()),
              "The cloud sent something unexpected: Reading your old online modlists: HTTP 500 boom");
    EXPECT_EQ(tovrin::testing::read_file(manager() / "firebase-auth.json"), before);
    EXPECT_FALSE(fs::exists(manager() / "firebase-auth.legacy.json"));
    EXPECT_EQ(tovrin::testing::read_file(backup()), before);
}

TEST_F(CloudMove, ATakenCurrentSlotKeepsTheNewIdentityOnceTheKeyIsClaimed) {
    old_identity_with_slots();
    // slot3 is taken in the current project by a list the new account will own the key of.
    fake.seed([&] {
        // Starts from the present tree so that the previous project's slots stay in the seed. The
        // current project gets no owners entry, which leaves P1 free for the new account to claim.
        Json tree = fake.tree();
        tree["current"] = {{"users", {{"P1", {{"slot3", {{"registryId", "x"}, {"content", {{"name", "Taken"}}}}}}}}}};
        return tree;
    }());
    const auto report = move_identity(setup(), player);
    ASSERT_FALSE(report.ok());
    EXPECT_EQ(cloud_error_message(report.error()), "Cloud slot3 is already in use.");
    const auto now = read_identity_file(manager() / "firebase-auth.json");
    const auto owner = fake.tree()["current"]["owners"]["P1"];
    ASSERT_TRUE(now);
    // With P1 already claimed, going back to the old files would leave the player without the
    // identity that owns the key.
    EXPECT_EQ(owner, now->userId) << "the identity that owns the player key is kept";
    EXPECT_TRUE(fs::exists(manager() / "firebase-auth.legacy.json"));
    // Slot 1 was published before slot 3 was refused, and it is not taken back.
    EXPECT_TRUE(fake.tree()["current"]["users"]["P1"].contains("slot1"));
    EXPECT_FALSE(fs::exists(manager() / "tovrin3-firebase-session.json"));
}

TEST_F(CloudMove, ASignUpFailureRestoresTheOldFiles) {
    old_identity_with_slots();
    const auto before = tovrin::testing::read_file(manager() / "firebase-auth.json");
    // No new account comes into being, so both identity files must read as before, with no legacy
    // copy in either folder.
    fake.knob({{"path", "/v1/accounts:signUp"}, {"status", 500}});
    const auto report = move_identity(setup(), player);
    ASSERT_FALSE(report.ok());
    EXPECT_EQ(tovrin::testing::read_file(manager() / "firebase-auth.json"), before);
    EXPECT_EQ(tovrin::testing::read_file(backup()), before);
    EXPECT_FALSE(fs::exists(manager() / "firebase-auth.legacy.json"));
    EXPECT_FALSE(fs::exists(backup().parent_path() / "firebase-auth.legacy.json"));
}

TEST_F(CloudMove, AFailedClaimLeavesNoCopyOfTheNewAccountBehind) {
    old_identity_with_slots();
    // With no backup at the start, one found at the end could only have been written during the
    // move.
    std::filesystem::remove(backup());
    const auto before = tovrin::testing::read_file(manager() / "firebase-auth.json");
    // Sign-up succeeds here and the claim on P1 fails, so the new account exists but owns nothing
    // and its files must go.
    fake.knob({{"path", "/current/owners/P1.json"}, {"status", 500}, {"count", 2}});
    const auto report = move_identity(setup(), player);
    ASSERT_FALSE(report.ok());
    EXPECT_EQ(tovrin::testing::read_file(manager() / "firebase-auth.json"), before);
    EXPECT_FALSE(fs::exists(backup())) << "the sign-up's backup copy belonged to the dropped account";
}

TEST(LegacyIdentityPath, FirstFreeName) {
    tovrin::testing::TempDir dir;
    EXPECT_EQ(legacy_identity_path(dir.path()), dir / "firebase-auth.legacy.json");
    dir.write("firebase-auth.legacy.json", "");
    // Numbering starts at 2, so with the plain name and ".2" taken the next is ".3". Both files
    // are empty: a name counts as taken because it exists, whatever it holds.
    dir.write("firebase-auth.legacy.2.json", "");
    EXPECT_EQ(legacy_identity_path(dir.path()), dir / "firebase-auth.legacy.3.json");
}

}  // namespace
}  // namespace tovrin::cloud::testing
