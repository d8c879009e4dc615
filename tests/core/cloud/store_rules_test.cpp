// The community store's rules file as the fake enforces it: the writes and reads a real
// deployment must refuse, next to the same requests in the form the manager sends them.
#include <gtest/gtest.h>

#include "core/cloud/publish/player_slots.h"
#include "core/cloud/records/record_time.h"
#include "core/cloud/records/slot_info.h"
#include "tests/core/cloud/cloud_fixture.h"

namespace tovrin::cloud::testing {
namespace {

using Json = nlohmann::ordered_json;

class StoreRules : public CloudFixture {
protected:
    struct Player {
        PlayerIdentity identity;
        std::shared_ptr<AuthClient> client;
        std::string uid;
    };

    // A player whose installation signed in and published one list into slot1.
    Player published_player(const std::string& id, const std::string& home_name) {
        auto client = new_auth_client(home / home_name, home / (home_name + "-backup.json"), current());
        EXPECT_TRUE(client.ok());
        Player player{{id, id + " name"}, std::move(client).value(), ""};
        player.uid = get_id_token(*player.client, false)->userId;
        const auto published = publish_to_slot(
            store(player.client), player.identity,
            {"slot1", std::nullopt, Json{{"name", "List of " + id}, {"mods", Json::array({{{"modId", "a"}, {"version", "1"}}})}}});
        EXPECT_TRUE(published.ok()) << cloud_error_message(published.error());
        registry_ids[id] = published->registry_id;
        return player;
    }

    int status(const Player& player, const std::string& method, std::vector<std::string> segments,
               const std::optional<Json>& body = std::nullopt) {
        const auto reply = authed_request(store(player.client), method, std::move(segments), std::nullopt,
                                          body ? std::optional<std::string>(body->dump()) : std::nullopt);
        EXPECT_TRUE(reply.ok());
        return reply.ok() ? reply->status : 0;
    }

    // The four records of a publish of `content` under `rid` into `player_key`'s slot1.
    static Json update(const std::string& player_key, const std::string& rid, const std::string& uid,
                       Json content, const std::string& updated_at = now_rfc3339()) {
        content["uploaderId"] = player_key;
        const Json record = {{"content", content}, {"dateAdded", updated_at}, {"revision", 1.0},
                             {"createdAt", updated_at}, {"updatedAt", updated_at}};
        Json slot = {{"registryId", rid}};
        for (const auto& [key, value] : record.items()) slot[key] = value;
        Json summary = record;
        summary["content"] = summary_object(content);
        return {{"/users/" + player_key + "/slot1", slot}, {"/registryOwners/" + rid, uid},
                {"/registry/" + rid, record}, {"/registrySummaries/" + rid, summary}};
    }

    std::map<std::string, std::string> registry_ids;
};

TEST_F(StoreRules, RefuseSpamPinningImpersonationAndOversizeButNotAPublish) {
    const auto ann = published_player("Ann", "ann");
    const auto bob = published_player("Bob", "bob");
    const std::string fresh = new_uuid_v4();
    const Json small = {{"name", "Fine"}, {"mods", Json::array({{{"modId", "a"}, {"version", "1"}}})}};
    Json many = small;
    many["mods"] = Json::array();
    for (int i = 0; i < 10000; ++i) many["mods"].push_back({{"modId", "m" + std::to_string(i)}});

    struct Case {
        const char* what;
        Json body;
        int status;
    };
    const auto& rid = registry_ids["Ann"];
    const Json listing_only = [&] {
        Json u = update("Ann", fresh, ann.uid, small);
        u.erase("/users/Ann/slot1");
        return u;
    }();
    const std::vector<Case> cases = {
        {"a republish of Ann's own slot", update("Ann", rid, ann.uid, small), 200},
        {"listing records with no slot behind them", listing_only, 401},
        {"a summary alone", Json{{"/registrySummaries/" + fresh, update("Ann", fresh, ann.uid, small)["/registrySummaries/" + fresh]}}, 401},
        {"an id not in the manager's form", update("Ann", "spam", ann.uid, small), 401},
        {"a time in the future, pinned first", update("Ann", rid, ann.uid, small, "2099-01-01T00:00:00.000000Z"), 401},
        {"Bob's player key from Ann's account", update("Bob", fresh, ann.uid, small), 401},
        {"Bob's registry id from Ann's account", update("Ann", registry_ids["Bob"], ann.uid, small), 401},
        {"10,000 mods", update("Ann", rid, ann.uid, many), 401},
        {"a 300-character name", update("Ann", rid, ann.uid, Json{{"name", std::string(300, 'n')}}), 401},
    };
    for (const auto& c : cases) EXPECT_EQ(status(ann, "PATCH", {}, c.body), c.status) << c.what;
    EXPECT_EQ(fake.tree()["current"]["registry"].size(), 2u) << "only the two real lists";
    EXPECT_EQ(status(ann, "PUT", {"owners", "Bob"}, Json(ann.uid)), 401);
    EXPECT_EQ(status(bob, "PUT", {"modlistSubscriptions", rid, ann.uid}, Json{{".sv", "timestamp"}}), 401)
        << "a follower mark only for oneself";
    EXPECT_EQ(status(bob, "PUT", {"modlistSubscriptions", rid, bob.uid}, Json{{".sv", "timestamp"}}), 200);
    EXPECT_EQ(status(ann, "PUT", {"modlistSubscriptions", fresh, ann.uid}, Json{{".sv", "timestamp"}}), 401)
        << "no mark for a list that doesn't exist";
}

TEST_F(StoreRules, ReadsAreNoWiderThanTheManagersOwn) {
    const auto ann = published_player("Ann", "ann");
    const auto bob = published_player("Bob", "bob");
    struct Case {
        std::vector<std::string> segments;
        int status;
    };
    const std::vector<Case> cases = {
        {{}, 401},
        {{"owners"}, 401},
        {{"users"}, 401},
        {{"users", "Bob"}, 401},
        {{"registryOwners"}, 401},
        {{"modlistSubscriptionNotices"}, 401},
        {{"modlistSubscriptionNotices", registry_ids["Bob"]}, 401},
        {{"owners", "Bob"}, 200},
        {{"users", "Ann"}, 200},
        {{"modlistSubscriptionNotices", registry_ids["Ann"]}, 200},
        {{"registrySummaries"}, 200},
        {{"registry"}, 200},
        {{"modlistSubscriptions"}, 200},
        {{"compatVotes"}, 200},
    };
    for (const auto& c : cases) {
        std::string path;
        for (const auto& s : c.segments) path += "/" + s;
        EXPECT_EQ(status(ann, "GET", c.segments), c.status) << path;
    }
}

}  // namespace
}  // namespace tovrin::cloud::testing
