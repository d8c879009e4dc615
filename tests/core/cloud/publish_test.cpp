// Publishing saved modlists into the player's slots, editing and unpublishing, against the fake.
#include <thread>

#include <gtest/gtest.h>

#include "core/cloud/publish/details_edit.h"
#include "core/cloud/publish/player_slots.h"
#include "core/cloud/publish/publish_saved.h"
#include "core/cloud/word_filter/word_filter.h"
#include "core/modlists/format/modlist_text.h"
#include "core/modlists/store/list_summaries.h"
#include "tests/core/cloud/cloud_fixture.h"

namespace tovrin::cloud::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class CloudPublish : public CloudFixture {
protected:
    // The slash can't stand inside a single key of the store, so the records use "Player_1" while
    // messages to the player show the id as it is here.
    const PlayerIdentity player{"Player/1", "Tester"};

    // Each list has one switched-on mod and one switched-off, so a test can tell what is sent from
    // what stays local. Keys in extra are added or replace the defaults. An existing file of that
    // name is overwritten, along with any link a publish put into it, unless extra brings the link
    // back.
    std::string save_list(const std::string& name, const Json& extra = Json::object()) {
        Json list = {{"name", name},
                     {"mods", Json::array({{{"modId", "alpha"}, {"version", "1.0.0"}},
                                           {{"modId", "off"}, {"version", "1"}, {"isActive", false}}})}};
        for (const auto& [key, value] : extra.items()) list[key] = value;
        home.write("manager/Modlists/" + name + ".json", list.dump(2));
        return "Modlists/" + name + ".json";
    }

    // The client is made on the first call and then shared, so later publishes in a test come from
    // the same account; the slots belong to one uid, and a new one would be refused. The returned
    // function reads client_ through this and must not outlive the fixture.
    StoreOpener opener() {
        client_ = client_ ? client_ : auth();
        return [this] { return Result<CloudStore, CloudError>(store(client_)); };
    }

    Result<modlists::ModlistSummary, CloudError> publish(const std::string& id) {
        return publish_saved_modlist(manager(), player, id, opener());
    }

    // Returns a copy of the tree as it is at this moment. A value taken before a second publish
    // therefore stays as it was and can be compared with a later call.
    Json slots() const { return fake.tree()["current"]["users"]["Player_1"]; }

    // Empty until opener() has run, so a test may look at its session only after a publish, an
    // edit or an unpublish.
    std::shared_ptr<AuthClient> client_;
};

TEST_F(CloudPublish, FirstPublishWritesTheFourRecordsInOnePatchAndLinksTheList) {
    const auto id = save_list("One");
    const auto summary = publish(id);
    ASSERT_TRUE(summary.ok()) << cloud_error_message(summary.error());
    ASSERT_TRUE(summary->published);
    const auto registry_id = summary->published->registryId;
    EXPECT_EQ(registry_id.size(), 32u);
    EXPECT_EQ(summary->published->revision, 1.0);
    EXPECT_EQ(count_requests("PATCH", "/current/.json"), 1);

    Json patch;
    // The body was recorded as text and has to be parsed again. If there were several patches the
    // last would be kept; the count above has shown that there is one.
    for (const auto& r : fake.requests())
        if (r["method"] == "PATCH") patch = Json::parse(r["body"].get<std::string>());
    std::vector<std::string> keys;
    for (const auto& [key, value] : patch.items()) keys.push_back(key);
    // Compared as a list, so the order counts too: slot, owner mark, registry record, summary. The
    // ordered Json type keeps the keys as they were sent.
    EXPECT_EQ(keys, (std::vector<std::string>{"/users/Player_1/slot1", "/registryOwners/" + registry_id,
                                              "/registry/" + registry_id,
                                              "/registrySummaries/" + registry_id}));
    const auto& record = patch["/users/Player_1/slot1"];
    // The parser keeps 1 and 1.0 apart, so this checks the written form: the revision goes out as
    // 1.0.
    EXPECT_TRUE(record["revision"].is_number_float());
    // The uploader id is the key form with the underscore, in the full record and in the summary
    // alike.
    EXPECT_EQ(record["content"]["uploaderId"], "Player_1");
    EXPECT_EQ(patch["/registrySummaries/" + registry_id]["content"]["uploaderId"], "Player_1");
    EXPECT_EQ(record["content"]["mods"].size(), 1u) << "switched-off entries stay home";
    EXPECT_FALSE(record["content"].contains("published"));

    const auto file = modlists::parse_modlist_text(
        tovrin::testing::read_file(manager() / "Modlists/One.json"));
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file->published->registryId, registry_id);
    EXPECT_EQ(file->mods->size(), 2u) << "the rewrite keeps the switched-off entry";
    // The file has two mods and the record one, yet the list is in step: a switched-off entry is
    // no difference to what was published.
    EXPECT_FALSE(summary->published->changed);
}

TEST_F(CloudPublish, RevisionFollowsTheModsNotTheDetails) {
    const auto id = save_list("One", {{"description", "first"}});
    ASSERT_TRUE(publish(id).ok());
    // Taken before the second publish, to show below that a change of the description alone leaves
    // the time untouched.
    const auto created = slots()["slot1"]["updatedAt"];

    // save_list writes the file anew and would drop the link from the first publish, and the list
    // would then count as never published. The argument is evaluated before the call, so the link
    // is read from the old file before that is overwritten.
    save_list("One", {{"description", "second"}, {"published", Json::parse(tovrin::testing::read_file(manager() / "Modlists/One.json"))["published"]}});
    const auto same = publish(id);
    ASSERT_TRUE(same.ok());
    EXPECT_EQ(same->published->revision, 1.0);
    EXPECT_EQ(slots()["slot1"]["updatedAt"], created);
    EXPECT_EQ(slots()["slot1"]["content"]["description"], "second");

    auto text = Json::parse(tovrin::testing::read_file(manager() / "Modlists/One.json"));
    // Entry 0 is "alpha", which is switched on and so part of what is published. Its new version
    // is what lifts the revision from 1 to 2.
    text["mods"][0]["version"] = "1.0.1";
    home.write("manager/Modlists/One.json", text.dump());
    const auto raised = publish(id);
    ASSERT_TRUE(raised.ok());
    EXPECT_EQ(raised->published->revision, 2.0);
    // One patch for each publish: the first, the one with new details and the one with a new mod
    // version. The detail change is sent too, although the revision stays.
    EXPECT_EQ(count_requests("PATCH", "/current/.json"), 3);
    EXPECT_EQ(slots().size(), 1u) << "republishing stays in its slot";
}

TEST_F(CloudPublish, FreeSlotsAndTheFiveSlotLimit) {
    ASSERT_TRUE(publish(save_list("A")).ok());
    // A value that is no slot record shows as empty, so it is free: B replaces it.
    for (const Json& junk : {Json("junk"), Json{{"registryId", "stale"}}}) {
        // The junk is put into the current tree, so A keeps slot1. In the second round this
        // overwrites the record that B left in slot2 in the first.
        Json tree = fake.tree();
        tree["current"]["users"]["Player_1"]["slot2"] = junk;
        fake.seed(tree);
        const auto b = publish(save_list("B"));
        ASSERT_TRUE(b.ok()) << cloud_error_message(b.error());
        EXPECT_EQ(slots()["slot2"]["registryId"], b->published->registryId) << junk;
        // A revision of 1 shows that B starts as a new publication and takes nothing over from the
        // value it replaces.
        EXPECT_EQ(slots()["slot2"]["revision"], 1.0);
        EXPECT_FALSE(slots().contains("slot3"));
        fs::remove(manager() / "Modlists/B.json");
    }
    // A holds slot1 and B slot2, so these three take slot3 to slot5 and leave none free for F.
    for (const char* name : {"C", "D", "E"}) ASSERT_TRUE(publish(save_list(name)).ok());
    // Counted just before the sixth publish, so that the comparison below shows the refusal came
    // without a write.
    const auto patches = count_requests("PATCH", "/current/.json");
    const auto sixth = publish(save_list("F"));
    ASSERT_FALSE(sixth.ok());
    EXPECT_EQ(cloud_error_message(sixth.error()), "You can publish up to 5 modlists. Unpublish one first.");
    EXPECT_EQ(count_requests("PATCH", "/current/.json"), patches);
}

TEST_F(CloudPublish, LocalRefusalsComeBeforeAnyRequest) {
    // The list has a subscription and no publication, which is enough for the refusal: a list that
    // follows another can't be published as the player's own.
    const auto follows = save_list("Follows", {{"onlineSubscription", {{"registryId", "x"}, {"syncedRevision", 1}, {"lastKnownRemoteRevision", 1}}}});
    EXPECT_EQ(cloud_error_message(publish(follows).error()), "Stop following this modlist to publish it.");
    home.write("manager/Backups/Before update.json", R"({"name":"Before update","mods":[]})");
    EXPECT_EQ(cloud_error_message(publish("Backups/Before update.json").error()),
              "Only saved modlists can be published.");
    // 101 characters, one more than allowed. This limit is checked later than the other refusals,
    // after the account has signed in but still before the patch, which the two counts at the end
    // rely on.
    const auto long_name = save_list(std::string(101, 'n'));
    EXPECT_EQ(cloud_error_message(publish(long_name).error()),
              "The name is too long for an online modlist (at most 100 characters).");
    // The word filter tests each text another player would see.
    const auto word = banned_phrases().front().front();
    // Each row puts the word into one of the three texts and leaves the other two harmless, so a
    // text that was skipped by the filter would let its row through.
    struct Filtered {
        std::string name, description, player_name;
    };
    for (const auto& c : std::vector<Filtered>{{"A " + word, "fine", "Tester"},
                                               {"Clean", "has " + word, "Tester"},
                                               {"Clean", "fine", word + "99 " + word}}) {
        const auto id = save_list(c.name, {{"description", c.description}});
        const auto refused =
            publish_saved_modlist(manager(), {"Player/1", c.player_name}, id, opener());
        ASSERT_FALSE(refused.ok()) << c.name << " / " << c.description << " / " << c.player_name;
        EXPECT_EQ(cloud_error_message(refused.error()),
                  "Online modlists can't contain \"" + word +
                      "\". Change the name or description first.");
    }
    EXPECT_EQ(count_requests("PATCH", "/current/.json"), 0);
    EXPECT_EQ(count_requests("POST", "/v1/accounts:signUp"), 1) << "only the long name reached the store";
}

TEST_F(CloudPublish, ClaimsThatRaceForAnEmptyOwnerMarkBothSucceed) {
    // Two commands of this installation at once on a fresh home: both may read no owner and
    // both write their uid; the store refuses the second write.
    auto client = auth();
    // Signed in before the threads start, so the four claims share one uid and race for the owner
    // mark alone, not for the sign-up as well.
    ASSERT_TRUE(get_id_token(*client, false).ok());
    fake.delay(100);  // every request waits, so the claims' reads overlap
    std::vector<std::thread> claims;
    // Filled with errors first, so a claim that stored no result would show as failed. The size
    // never changes, and each thread writes its own element, so no lock is needed.
    std::vector<Result<Json, CloudError>> results(4, Err{CloudError::offline()});
    for (std::size_t i = 0; i < results.size(); ++i)
        claims.emplace_back([&, i] { results[i] = claim_player_slots(store(client), player); });
    // The results may be read only after every thread has ended, and the threads use locals of
    // this test by reference.
    for (auto& t : claims) t.join();
    fake.delay(0);
    for (const auto& r : results) EXPECT_TRUE(r.ok()) << cloud_error_message(r.error());

    // The same race made certain: the read answers no owner while the mark already holds this
    // installation's uid, or another's.
    const auto uid = client->session()->userId;
    // One start, two owners: when the mark already holds this uid the claim has got what it wanted
    // and succeeds; when it holds another's, it must fail and say so.
    for (const auto& [owner, succeeds] : {std::pair{uid, true}, {std::string("someone-else"), false}}) {
        fake.seed({{"current", {{"owners", {{"Player_1", owner}}}}}});
        // Answers the claim's read with a 200 that names no owner, although the tree has one. The
        // claim goes on to write, is refused, and can tell the two cases apart only by what it
        // learns from the store after that.
        fake.knob({{"path", "/current/owners/Player_1.json"}, {"method", "GET"}, {"status", 200}});
        const auto claimed = claim_player_slots(store(client), player);
        EXPECT_EQ(claimed.ok(), succeeds) << owner;
        if (!succeeds) {
            EXPECT_NE(cloud_error_message(claimed.error()).find("belong to another installation"),
                      std::string::npos);
        }
        // The mark must come out as it was seeded in both cases. A claim that overwrote
        // "someone-else" would take the slots away from their owner.
        EXPECT_EQ(fake.tree()["current"]["owners"]["Player_1"], owner);
    }
}

TEST_F(CloudPublish, AnotherInstallationsSlotsAreRefused) {
    Json tree = {{"current", {{"owners", {{"Player_1", "someone-else"}}}}}};
    fake.seed(tree);
    const auto refused = publish(save_list("A"));
    ASSERT_FALSE(refused.ok());
    const auto text = cloud_error_message(refused.error());
    EXPECT_NE(text.find("firebase-auth.json"), std::string::npos);
    // The message names the player before this installation's own uid, so a reader sees whose
    // slots are meant and then which account was refused.
    EXPECT_LT(text.find("Player/1"), text.rfind(client_->session()->userId)) << text;
    // The owner mark is checked first, so the player's slots aren't even asked for once it names
    // someone else.
    EXPECT_EQ(count_requests("GET", "/current/users/"), 0);
}

TEST_F(CloudPublish, EditKeepsTheRevisionAndUpdatesTheSavedList) {
    const auto id = save_list("One", {{"description", "old"}, {"icon", "star"}});
    const auto published = publish(id);
    ASSERT_TRUE(published.ok());
    const auto registry_id = published->published->registryId;
    // Puts a vsVersion into the published record behind the manager's back, to show that an edit
    // which sets gameVersion clears the other key. Left in place, the record would state 1.19 and
    // 1.21 at once.
    Json tree = fake.tree();
    tree["current"]["users"]["Player_1"]["slot1"]["content"]["vsVersion"] = "1.19";
    fake.seed(tree);

    // The blank description and the unusable icon both end as a removed key, not as a stored blank
    // or an error. The fourth value isn't given at all.
    const EditPublishedRequest request{registry_id, {std::string("  "), std::string("1.21"), std::string("bad icon"), std::nullopt}};
    std::vector<std::string> warnings;
    const auto edited = edit_published_modlist(manager(), player, request, opener(),
                                               [&](const std::string& w) { warnings.push_back(w); });
    ASSERT_TRUE(edited.ok()) << cloud_error_message(edited.error());
    EXPECT_EQ(edited->slot, "slot1");
    // An edit changes details and no mods, so the revision stays at 1.
    EXPECT_EQ(edited->revision, 1.0);
    const auto content = slots()["slot1"]["content"];
    EXPECT_FALSE(content.contains("description"));
    EXPECT_FALSE(content.contains("vsVersion"));
    EXPECT_FALSE(content.contains("icon"));
    EXPECT_EQ(content["gameVersion"], "1.21");
    const auto file = modlists::parse_modlist_text(tovrin::testing::read_file(manager() / "Modlists/One.json"));
    // The saved file gets the same changes as the record. Otherwise its old description would be
    // sent again with the next publish.
    EXPECT_FALSE(file->description);
    EXPECT_EQ(file->gameVersion, "1.21");
    EXPECT_TRUE(warnings.empty());

    const auto summary = modlists::stored_list_summary(manager(), id);
    EXPECT_FALSE(summary->published->changed) << "a list in step stays in step";
    // The id is compared as it is. With a blank in front it matches none of the player's slots,
    // and the edit is refused instead of the id being trimmed.
    EXPECT_EQ(cloud_error_message(edit_published_modlist(manager(), player, {" " + registry_id, {}}, opener(), {}).error()),
              "That modlist isn't one of yours.");
}

TEST_F(CloudPublish, AnEditKeepsUnpublishedLocalChangesShowing) {
    const auto id = save_list("One");
    const auto published = publish(id);
    ASSERT_TRUE(published.ok());
    const auto path = manager() / "Modlists/One.json";
    // The file is changed in place, which keeps the link; save_list would have lost it. The list
    // is now linked at revision 1 with a mod version the store hasn't seen.
    auto file = Json::parse(tovrin::testing::read_file(path));
    file["mods"][0]["version"] = "1.0.1";
    home.write("manager/Modlists/One.json", file.dump(2));
    ASSERT_TRUE(modlists::stored_list_summary(manager(), id)->published->changed);

    const EditPublishedRequest request{published->published->registryId,
                                       {std::string("new words"), std::nullopt, std::nullopt, std::nullopt}};
    const auto edited = edit_published_modlist(manager(), player, request, opener(), {});
    ASSERT_TRUE(edited.ok()) << cloud_error_message(edited.error());
    // The record keeps 1.0.0 while the file says 1.0.1: the edit builds on the published content
    // and doesn't slip local mod changes in.
    EXPECT_EQ(slots()["slot1"]["content"]["mods"][0]["version"], "1.0.0") << "an edit sends no mods";
    const auto summary = modlists::stored_list_summary(manager(), id);
    EXPECT_EQ(summary->published->revision, 1.0);
    // The edit rewrites the link in the file and must not record the local mods as published. If
    // it did, changed would turn false and the player would no longer see that 1.0.1 is still to
    // be sent.
    EXPECT_TRUE(summary->published->changed) << "the local mod change is still unpublished";
}

TEST_F(CloudPublish, UnpublishDeletesTheRecordsKeepsTheOwnerMarkAndUnlinks) {
    const auto id = save_list("One");
    const auto published = publish(id);
    ASSERT_TRUE(published.ok());
    const auto registry_id = published->published->registryId;
    // The player is handed over as a function, like the store, so unpublishing can ask for either
    // when it needs it.
    const auto player_reader = [this] { return Result<PlayerIdentity, CloudError>(player); };
    const auto summary = unpublish_modlist(manager(), id, player_reader, opener());
    ASSERT_TRUE(summary.ok()) << cloud_error_message(summary.error());
    EXPECT_FALSE(summary->published);
    const auto tree = fake.tree()["current"];
    // A node whose last child is deleted disappears in this kind of store, so with the single list
    // gone the roots themselves are missing, not empty.
    EXPECT_FALSE(tree.contains("users"));
    EXPECT_FALSE(tree.contains("registry"));
    EXPECT_FALSE(tree.contains("registrySummaries"));
    ASSERT_EQ(tree["registryOwners"].size(), 1u) << "only the owner mark stays";
    EXPECT_EQ(tree["registryOwners"][registry_id], std::string(client_->session()->userId));
    // The file's link is gone and slot1 is free, so this is a first publish again. The old id
    // isn't taken up although its owner mark still names this account.
    const auto again = publish(id);
    ASSERT_TRUE(again.ok()) << cloud_error_message(again.error());
    EXPECT_NE(again->published->registryId, registry_id) << "a new publication gets a new id";

    // Never published: no cloud access at all.
    const auto requests = fake.requests().size();
    // The opener given here answers with an offline error. Success therefore shows that
    // unpublishing an unlinked list doesn't depend on the store, and the request count shows that
    // nothing was sent.
    const auto plain = unpublish_modlist(manager(), save_list("Plain"), player_reader,
                                         [] { return Result<CloudStore, CloudError>(Err{CloudError::offline()}); });
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(fake.requests().size(), requests);
}

TEST_F(CloudPublish, UnpublishKeepsTheLinkOnARefusalAndTakesA404AsDone) {
    const auto id = save_list("One");
    ASSERT_TRUE(publish(id).ok());
    const auto player_reader = [this] { return Result<PlayerIdentity, CloudError>(player); };
    // Reads the saved file at each call, so it shows the link as it is after the step just taken.
    const auto linked = [&] { return modlists::stored_list_summary(manager(), id)->published.has_value(); };

    // The refused delete leaves the records in the store, so the link has to stay: it is how the
    // list can be unpublished on another try. The reply's status and body are passed on in the
    // message.
    fake.knob({{"path", "/current/.json"}, {"method", "PATCH"}, {"status", 500}, {"body", "no"}});
    const auto refused = unpublish_modlist(manager(), id, player_reader, opener());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(cloud_error_message(refused.error()),
              "The cloud sent something unexpected: Deleting the online modlist: HTTP 500 no");
    EXPECT_TRUE(linked());

    // A 404 means there is nothing left to delete, so the list is unlinked. The forced answer
    // replaces the real one and the fake's tree isn't changed: One's record still sits in slot1.
    fake.knob({{"path", "/current/.json"}, {"method", "PATCH"}, {"status", 404}});
    ASSERT_TRUE(unpublish_modlist(manager(), id, player_reader, opener()).ok());
    EXPECT_FALSE(linked());

    // A list whose registry id sits in none of the player's slots is only unlinked.
    const auto other = save_list("Other");
    ASSERT_TRUE(publish(other).ok());
    Json tree = fake.tree();
    // Slot1 is still taken by One's record, so Other was published into slot2. Erasing that slot
    // leaves Other with a link to an id that no slot of the player holds.
    tree["current"]["users"]["Player_1"].erase("slot2");
    fake.seed(tree);
    const auto patches = count_requests("PATCH", "/current/.json");
    ASSERT_TRUE(unpublish_modlist(manager(), other, player_reader, opener()).ok());
    EXPECT_FALSE(modlists::stored_list_summary(manager(), other)->published);
    // No slot means no records to delete under this player, so just the file is changed and no
    // patch goes out.
    EXPECT_EQ(count_requests("PATCH", "/current/.json"), patches);
}

}  // namespace
}  // namespace tovrin::cloud::testing
