// The community store's rules file as the fake enforces it: the raw writes and reads a real
// deployment must refuse, next to the same requests in the form the manager sends them.
#include <functional>

#include <httplib.h>

#include <gtest/gtest.h>

#include "core/cloud/publish/player_slots.h"
#include "core/cloud/records/record_time.h"
#include "core/cloud/records/slot_info.h"
#include "core/text/base64.h"
#include "tests/core/cloud/cloud_fixture.h"

namespace tovrin::cloud::testing {
namespace {

using Json = nlohmann::ordered_json;

// The rules as a table: each row starts from a tree (the base below, changed or not), sends one
// raw write as a stranger's script would, over real HTTP with an account's token, and says
// whether the store takes it. The base: Ann and Bob each publish one list from slot1; Ann's
// unpublished id keeps only its owner mark; Ann also owns a second player key, with no list;
// Mal owns a player key and nothing else.
class RulesTable : public CloudFixture {
protected:
    struct Account {
        std::string uid;
        std::string token;
    };

    // Makes a new account in the fake directly, with its own uid and token, and without any of the
    // manager's sign-in code.
    Account account() {
        const auto made = fake.account("current");
        return {made["localId"].get<std::string>(), made["idToken"].get<std::string>()};
    }

    // The four records of a publish of `content` under `rid` into `key`'s `slot`, all at `time`.
    static Json publish(const std::string& key, const std::string& rid, const Account& owner,
                        Json content, const std::string& time, const std::string& slot = "slot1") {
        // The key always goes in as the uploader, over whatever the content says, and from here it
        // gets into the summary as well. The content is a copy, so the caller's stays as it is.
        content["uploaderId"] = key;
        const Json record = {{"content", content},
                             {"dateAdded", time},
                             {"revision", 1.0},
                             {"createdAt", time},
                             {"updatedAt", time}};
        // The slot record is the registry record with the registry id in front. The four records
        // have to agree with each other, so the rows below break one of them at a time.
        Json slot_record = {{"registryId", rid}};
        for (const auto& [k, v] : record.items()) slot_record[k] = v;
        Json summary = record;
        // Uses the manager's own summary code, so the accepted rows are also a check that the
        // rules take what the manager derives from a content.
        summary["content"] = summary_object(content);
        // Each key is a path from the root, which makes this the body of one PATCH over several
        // places that is taken or refused as a whole.
        return {{"/users/" + key + "/" + slot, slot_record},
                {"/registryOwners/" + rid, owner.uid},
                {"/registry/" + rid, record},
                {"/registrySummaries/" + rid, summary}};
    }

    // The tree the update of `publish` leaves, from an empty one.
    static void apply(Json& tree, const Json& update) {
        // Goes down one step for each slash and makes the nodes that are missing:
        // "/users/Ann/slot1" passes through users and Ann and sets slot1. What is already in the
        // tree stays beside it. A null would be stored as a null here and not delete anything, so
        // this suits updates without deletions.
        for (const auto& [path, value] : update.items()) {
            Json* node = &tree;
            std::string rest = path.substr(1);
            for (auto slash = rest.find('/'); slash != std::string::npos; slash = rest.find('/')) {
                node = &(*node)[rest.substr(0, slash)];
                rest = rest.substr(slash + 1);
            }
            (*node)[rest] = value;
        }
    }

    // The status of `body` sent by `writer` with "PATCH" or "PUT" at `path` ("" = the root).
    int send(const Account& writer, const std::string& method, const std::string& path,
             const Json& body) const {
        httplib::Client client(fake.base());
        client.set_read_timeout(120);  // the fake judges 10,000 mods slowly on a busy machine
        // An empty path gives "/current/.json", the root, and "/owners/Bob" gives
        // "/current/owners/Bob.json". The token goes along as the auth parameter, which is what
        // tells the rules who is writing.
        const auto target = "/current" + (path.empty() ? "/" : path) + ".json?auth=" + writer.token;
        const auto text = body.dump();
        // Any method other than "PATCH" is sent as a PUT, which replaces the whole node at the
        // path; a PATCH touches just the paths it names.
        const auto reply = method == "PATCH" ? client.Patch(target, text, "application/json")
                                             : client.Put(target, text, "application/json");
        EXPECT_TRUE(reply) << method << " " << path;
        // Without a reply the result is 0, which is neither of the two statuses a row can expect,
        // so the row fails and the table goes on.
        return reply ? reply->status : 0;
    }
};

// A report key as the manager makes one, but of the text as it is: untrimmed.
std::string report_key(std::string_view text) {
    // "carryon" becomes "Y2Fycnlvbg==" and, without its padding, the key "Y2Fycnlvbg".
    auto key = encode_base64(text);
    while (!key.empty() && key.back() == '=') key.pop_back();
    // A "/" would split the key into two steps of the path, so the URL-friendly alphabet is used,
    // with "-" for "+" and "_" for "/".
    for (auto& c : key) c = c == '+' ? '-' : c == '/' ? '_' : c;
    return key;
}

TEST_F(RulesTable, RawWritesAgainstTheRules) {
    const auto ann = account(), bob = account(), mal = account();
    // The ids have fixed parts: listed and bobs are published in the base, unpublished has an
    // owner mark and no records, and fresh has never been used.
    const std::string listed = new_uuid_v4(), bobs = new_uuid_v4(), unpublished = new_uuid_v4(),
                      fresh = new_uuid_v4();
    // Taken once, before any write, so all records of an update agree on it and it isn't later
    // than the server's time when they arrive.
    const auto now = now_rfc3339();
    // A content the rules accept. Each bad row changes one thing in it, so its refusal can be put
    // down to that.
    const Json small = {{"name", "Fine"},
                        {"description", "Two\nlines"},
                        {"mods", Json::array({{{"modId", "carryon"}, {"version", "1.2.0-rc.1"}}})}};
    const auto with = [&](const char* key, Json value) {
        Json content = small;
        content[key] = std::move(value);
        return content;
    };
    const auto with_mod = [&](Json mod) { return with("mods", Json::array({std::move(mod)})); };
    // Sets one time in the slot, registry and summary records together and leaves the others at
    // now. The three still agree with each other, so a refusal is about the value and not about a
    // mismatch.
    const auto time_at = [&](const char* key, const std::string& value) {
        Json update = publish("Ann", listed, ann, small, now);
        for (const char* record : {"/users/Ann/slot1", "/registry/", "/registrySummaries/"}) {
            // The slot's path is complete, while the two registry paths still need the id. The
            // letter after the slash, u or r, tells them apart.
            const auto path = std::string(record) + (record[1] == 'u' ? "" : listed);
            update[path][key] = value;
        }
        return update;
    };
    // Takes paths out of a full update, to send some of the records without the ones that should
    // go with them.
    const auto without = [](Json update, std::initializer_list<std::string> paths) {
        for (const auto& path : paths) update.erase(path);
        return update;
    };
    // A null in an update deletes its path. The follower marks and notices go together with the
    // records, and the owner mark goes only if with_mark asks for it.
    const auto unpublish = [&](const std::string& rid, bool with_mark) {
        Json update = {{"/users/Ann/slot1", nullptr}};
        for (const char* root : {"registry", "registrySummaries", "modlistSubscriptions",
                                 "modlistSubscriptionNotices"})
            update[std::string("/") + root + "/" + rid] = nullptr;
        if (with_mark) update["/registryOwners/" + rid] = nullptr;
        return update;
    };

    // Bob follows Ann's listed id, and Ann's second key has an owner but no slots. The two
    // publishes are then laid over this, so the owner mark of the unpublished id stays among the
    // new ones.
    Json base = {{"owners", {{"Ann", ann.uid}, {"Ann2", ann.uid}, {"Bob", bob.uid}, {"Mal", mal.uid}}},
                 {"registryOwners", {{unpublished, ann.uid}}},
                 {"modlistSubscriptions", {{listed, {{bob.uid, 1}}}}}};
    apply(base, publish("Ann", listed, ann, small, now));
    apply(base, publish("Bob", bobs, bob, small, now));

    // One more than the 9,999 the manager allows. The entries have ids and no versions, so their
    // number is the only thing wrong with them.
    Json many = small;
    many["mods"] = Json::array();
    for (int i = 0; i < 10000; ++i) many["mods"].push_back({{"modId", "m" + std::to_string(i)}});
    Json summary_of_control_ids = publish("Ann", listed, ann, small, now);
    auto& summary_mods = summary_of_control_ids["/registrySummaries/" + listed]["content"]["mods"];
    summary_mods = Json::array();
    for (int i = 0; i < 50; ++i) summary_mods.push_back({{"modId", std::string(100, '\x01')}});
    // Puts a text of 1,048,576 characters where an array belongs. A rule that looks only at the
    // entries of mods would find none to object to.
    Json text_mods = publish("Ann", listed, ann, small, now);
    text_mods["/registrySummaries/" + listed]["content"]["mods"] = std::string(1 << 20, 'm');

    const Json report = {
        {"option", "fullyFunctional"}, {"vintageStoryVersion", "1.21.0"}, {"updatedUtc", now}};
    // The report lies under the mod, then the version, then the uid of the one reporting. The last
    // is a parameter so that a row can aim at another account's place.
    const auto report_path = [&](std::string_view mod, std::string_view version,
                                 const Account& by) {
        return "/compatVotes/" + report_key(mod) + "/" + report_key(version) + "/users/" + by.uid;
    };
    // A comment goes with a problem report, so the option changes with it.
    const auto report_with = [&](Json comment) {
        Json r = report;
        r["option"] = "notFunctional";
        r["comment"] = std::move(comment);
        return r;
    };
    // The store's own placeholder: the server puts its current time in milliseconds in place of
    // this object while it handles the write.
    const Json server_time = {{".sv", "timestamp"}};
    // A first publish from Ann's second key whose summary names `uploader` (none: no key).
    const auto summary_naming = [&](std::optional<std::string> uploader) {
        // The slot and the registry record name Ann2 throughout. Only the summary is changed, so
        // what is tested is whether it must agree with its record, not merely name some key the
        // writer owns.
        Json u = publish("Ann2", fresh, ann, small, now);
        auto& content = u["/registrySummaries/" + fresh]["content"];
        if (uploader)
            content["uploaderId"] = *uploader;
        else
            content.erase("uploaderId");
        return u;
    };

    struct Row {
        const char* what;
        // A reference, so the accounts have to live as long as the table. They are locals of the
        // same test, declared before it.
        const Account& writer;
        const char* method;
        std::string path;
        Json body;
        bool accepted;
        // Changes this row's copy of the base before it is seeded. Most rows leave it empty and
        // start from the base itself.
        std::function<void(Json&)> start = {};
    };
    // Many refused rows have an accepted one close to them in form, so that a refusal can't be
    // explained by a rule that turns everything down.
    const std::vector<Row> rows = {
        // What the manager itself writes.
        {"a republish of Ann's own slot", ann, "PATCH", "", publish("Ann", listed, ann, small, now), true},
        {"a first publish into a free slot", ann, "PATCH", "", publish("Ann", fresh, ann, small, now, "slot2"), true},
        {"an unpublish that leaves the owner mark", ann, "PATCH", "", unpublish(listed, false), true},
        {"Ann publishing again under her unpublished id", ann, "PATCH", "",
         publish("Ann", unpublished, ann, small, now, "slot2"), true},
        {"a follower mark at the server's time", mal, "PATCH", "",
         {{"/modlistSubscriptions/" + listed + "/" + mal.uid, server_time},
          {"/modlistSubscriptionNotices/" + listed + "/" + mal.uid, server_time}}, true},
        {"a report in the manager's form", mal, "PUT", report_path("carryon", "1.2.0", mal), report, true},
        {"a problem report with a two-line comment", mal, "PUT", report_path("carryon", "1.2.0", mal),
         report_with("Crashes\non load"), true},

        // An id once issued stays its owner's.
        {"Mal re-using Ann's unpublished id", mal, "PATCH", "",
         publish("Mal", unpublished, mal, small, now), false},
        {"Mal taking the mark of Ann's unpublished id", mal, "PUT", "/registryOwners/" + unpublished,
         Json(mal.uid), false},
        {"Mal re-using an id whose records and mark were deleted by an older manager", mal, "PATCH", "",
         publish("Mal", unpublished, mal, small, now), true,
         [&](Json& tree) { tree["registryOwners"].erase(unpublished); }},
        {"Ann deleting her owner mark", ann, "PUT", "/registryOwners/" + unpublished, Json(nullptr), false},
        {"an unpublish that deletes the owner mark too", ann, "PATCH", "", unpublish(listed, true), false},
        {"Mal naming Ann's id in his own slot", mal, "PATCH", "",
         without(publish("Mal", listed, mal, small, now),
                 {"/registry/" + listed, "/registrySummaries/" + listed, "/registryOwners/" + listed}),
         false},

        // A slot never drops or replaces an id whose records stay listed.
        {"a new id into slot1, the old records left listed", ann, "PATCH", "",
         publish("Ann", fresh, ann, small, now), false},
        {"a new id into slot1 with the old id's records deleted", ann, "PATCH", "",
         [&] {
             // The same update as in the row before, with the old id's two records deleted along
             // with it. That makes the difference between refused and accepted; the old owner mark
             // isn't touched.
             Json u = publish("Ann", fresh, ann, small, now);
             u["/registry/" + listed] = nullptr;
             u["/registrySummaries/" + listed] = nullptr;
             return u;
         }(), true},
        {"slot1 deleted, its records left listed", ann, "PUT", "/users/Ann/slot1", Json(nullptr), false},
        {"Ann's slots written whole", ann, "PUT", "/users/Ann",
         Json{{"slot1", publish("Ann", listed, ann, small, now)["/users/Ann/slot1"]}}, false},

        // The summary's uploader id, by which the listing counts and hides, is its record's.
        {"a summary naming the key it was published under", ann, "PATCH", "",
         summary_naming("Ann2"), true},
        {"a summary naming another player's key", ann, "PATCH", "", summary_naming("Bob"), false},
        {"a summary naming the writer's other key, not its record's", ann, "PATCH", "",
         summary_naming("Ann"), false},
        {"a summary without an uploader id", ann, "PATCH", "", summary_naming(std::nullopt), false},

        // Weight in bytes.
        {"summary mod ids of control characters", ann, "PATCH", "", summary_of_control_ids, false},
        {"a summary whose mods are a 1 MB text", ann, "PATCH", "", text_mods, false},
        {"a registry record whose mods are a text", ann, "PATCH", "",
         publish("Ann", listed, ann, with("mods", "carryon"), now), false},
        {"a mod that is a text, not a record", ann, "PATCH", "",
         publish("Ann", listed, ann, with("mods", Json::array({"carryon"})), now), false},
        {"a mod id with a blank", ann, "PATCH", "",
         publish("Ann", listed, ann, with_mod({{"modId", "carry on"}}), now), false},
        {"a mod id of 101 characters", ann, "PATCH", "",
         publish("Ann", listed, ann, with_mod({{"modId", std::string(101, 'i')}}), now), false},
        {"a version with a control character", ann, "PATCH", "",
         publish("Ann", listed, ann, with_mod({{"modId", "a"}, {"version", "1\x01"}}), now), false},
        {"a name with a control character", ann, "PATCH", "",
         publish("Ann", listed, ann, with("name", "Fi\x02ne"), now), false},
        {"a 300-character name", ann, "PATCH", "",
         publish("Ann", listed, ann, with("name", std::string(300, 'n')), now), false},
        {"10,000 mods", ann, "PATCH", "", publish("Ann", listed, ann, many, now), false},

        // Only real times, never later than the server's.
        {"updatedAt 2026-12-99T99:99:99Z", ann, "PATCH", "", time_at("updatedAt", "2026-12-99T99:99:99Z"), false},
        {"dateAdded in 2099", ann, "PATCH", "", time_at("dateAdded", "2099-01-01T00:00:00.000000Z"), false},
        {"all three times in 2099", ann, "PATCH", "",
         publish("Ann", listed, ann, small, "2099-01-01T00:00:00.000000Z"), false},
        {"February 29th of a year that has none", ann, "PATCH", "",
         publish("Ann", listed, ann, small, "2025-02-29T00:00:00.000000Z"), false},
        {"a time with an offset", ann, "PATCH", "", time_at("createdAt", "2026-01-01T00:00:00+01:00"), false},
        {"createdAt after updatedAt", ann, "PATCH", "",
         [&] {
             Json u = time_at("updatedAt", "2026-01-01T00:00:00.000000Z");
             // The owner mark in the update is a plain text and can't take a key, so it is passed
             // over. The other records get a createdAt in June beside an updatedAt in January.
             for (auto& [path, record] : u.items())
                 if (record.is_object()) record["createdAt"] = "2026-06-01T00:00:00.000000Z";
             return u;
         }(), false},
        {"a summary whose time differs from its record's", ann, "PATCH", "",
         [&] {
             // The slot and the registry record still agree; the summary alone is moved to
             // January, a time that would be valid by itself.
             Json u = publish("Ann", listed, ann, small, now);
             u["/registrySummaries/" + listed]["updatedAt"] = "2026-01-01T00:00:00.000000Z";
             return u;
         }(), false},

        // Reports: keys in the manager's form, comments bounded in bytes.
        {"a mod key with a trailing blank", mal, "PUT", report_path("carryon ", "1.2.0", mal), report, false},
        {"a version key with a trailing blank", mal, "PUT", report_path("carryon", "1.2.0 ", mal), report, false},
        {"a mod key with a leading blank", mal, "PUT", report_path(" carryon", "1.2.0", mal), report, false},
        {"a key with padding", mal, "PUT",
         "/compatVotes/" + report_key("carryon") + "=/" + report_key("1.2.0") + "/users/" + mal.uid, report, false},
        {"a key whose unused bits are set", mal, "PUT",
         "/compatVotes/Y2Fycnlvbh/" + report_key("1.2.0") + "/users/" + mal.uid, report, false},
        {"a comment of 4,000 control characters", mal, "PUT", report_path("carryon", "1.2.0", mal),
         report_with(std::string(4000, '\x01')), false},
        {"a comment of 4,001 units", mal, "PUT", report_path("carryon", "1.2.0", mal),
         report_with(std::string(4001, 'c')), false},
        {"Mal's report under Bob's uid", mal, "PUT", report_path("carryon", "1.2.0", bob), report, false},
        {"a report with an unknown answer", mal, "PUT", report_path("carryon", "1.2.0", mal),
         Json{{"option", "great"}, {"vintageStoryVersion", "1.21.0"}, {"updatedUtc", now}}, false},

        // Follower marks, owners and records no one may write.
        {"a follower mark of -5", mal, "PUT", "/modlistSubscriptions/" + listed + "/" + mal.uid, Json(-5), false},
        {"a follower mark for another uid", mal, "PUT", "/modlistSubscriptions/" + listed + "/" + bob.uid,
         server_time, false},
        {"a follower mark for a list that doesn't exist", mal, "PUT",
         "/modlistSubscriptions/" + fresh + "/" + mal.uid, server_time, false},
        {"Ann claiming Bob's player key", ann, "PUT", "/owners/Bob", Json(ann.uid), false},
        {"listing records with no slot behind them", ann, "PATCH", "",
         without(publish("Ann", fresh, ann, small, now), {"/users/Ann/slot1"}), false},
        {"a summary alone", ann, "PUT", "/registrySummaries/" + fresh,
         publish("Ann", fresh, ann, small, now)["/registrySummaries/" + fresh], false},
        {"an id not in the manager's form", ann, "PATCH", "", publish("Ann", "spam", ann, small, now), false},
        {"Bob's player key from Ann's account", ann, "PATCH", "", publish("Bob", fresh, ann, small, now), false},
        {"Bob's registry id from Ann's account", ann, "PATCH", "", publish("Ann", bobs, ann, small, now), false},
        {"Bob's followers deleted by Ann", ann, "PUT", "/modlistSubscriptions/" + bobs, Json(nullptr), false},
    };
    // The tree is seeded again for every row, so no row depends on what an earlier one wrote, and
    // rows can be added or moved freely.
    for (const auto& row : rows) {
        Json start = base;
        if (row.start) row.start(start);
        fake.seed({{"current", start}});
        // Read back from the fake and not taken from start, so the comparison below is between two
        // trees in the fake's own form.
        const auto seeded = fake.tree()["current"];
        const auto status = send(row.writer, row.method, row.path, row.body);
        // The store answers 401 when its rules refuse a write. Any other status, such as a 400 for
        // a malformed request, fails the row, so a refusal for the wrong reason doesn't pass.
        EXPECT_EQ(status, row.accepted ? 200 : 401) << row.what;
        if (!row.accepted) {
            // A refused update must leave nothing behind, not even those of its paths that would
            // have been accepted alone.
            EXPECT_EQ(fake.tree()["current"], seeded) << row.what << " changed the tree";
        }
    }
}

TEST_F(RulesTable, ReusingOneSlotNeverListsMoreThanOneList) {
    const auto ann = account();
    const Json content = {{"name", "Again"}, {"mods", Json::array({{{"modId", "a"}}})}};
    // Just the owner of the key is there at the start, so slot1 is empty in the first round and
    // everything counted at the end was written by the loop.
    fake.seed({{"current", {{"owners", {{"Ann", ann.uid}}}}}});
    std::string previous;
    for (int round = 0; round < 30; ++round) {
        const auto rid = new_uuid_v4();
        // The stranger's form: the new id alone; then the manager's form, the old id's records
        // going in the same update.
        const auto alone = publish("Ann", rid, ann, content, now_rfc3339());
        // The new id alone is accepted once, while the slot is empty. From then on the previous
        // id's records are still listed, and the same form is refused.
        EXPECT_EQ(send(ann, "PATCH", "", alone), previous.empty() ? 200 : 401) << round;
        if (!previous.empty()) {
            // Adds the deletion of the previous id's record and summary, so the slot moves on and
            // the listing loses one list as it gains another.
            Json replacing = alone;
            replacing["/registry/" + previous] = nullptr;
            replacing["/registrySummaries/" + previous] = nullptr;
            EXPECT_EQ(send(ann, "PATCH", "", replacing), 200) << round;
        }
        // Whichever way the round went, slot1 now holds rid, so its records are the ones the next
        // round has to delete.
        previous = rid;
    }
    const auto tree = fake.tree()["current"];
    // Of the 30 ids, just the last is listed, since each replacement took its forerunner's records
    // with it. The marks are never deleted, so all 30 remain.
    EXPECT_EQ(tree["registry"].size(), 1u);
    EXPECT_EQ(tree["registrySummaries"].size(), 1u);
    EXPECT_EQ(tree["registryOwners"].size(), 30u) << "every id issued keeps its owner";
}

class StoreRules : public CloudFixture {
protected:
    struct Player {
        // The client and its uid belong together: the uid is the account the store knows this
        // player by, and it owns the player's key.
        PlayerIdentity identity;
        std::shared_ptr<AuthClient> client;
        std::string uid;
    };

    // A player whose installation signed in and published one list into slot1.
    Player published_player(const std::string& id, const std::string& home_name) {
        // Each player has a home folder and a backup file of their own, so the two installations
        // don't find each other's account and sign in as the same uid.
        auto client = new_auth_client(home / home_name, home / (home_name + "-backup.json"), current());
        // EXPECT and not ASSERT, because an ASSERT returns without a value and can't stand in a
        // function that returns a Player.
        EXPECT_TRUE(client.ok());
        Player player{{id, id + " name"}, std::move(client).value(), ""};
        // The sign-in happens here, when the first token is asked for, so the uid isn't known any
        // earlier.
        player.uid = get_id_token(*player.client, false)->userId;
        // Goes to slot1 directly without choosing a slot. The missing second value says that no
        // list is expected there, which holds for a player who has just been made.
        const auto published = publish_to_slot(
            store(player.client), player.identity,
            {"slot1", std::nullopt, Json{{"name", "List of " + id}, {"mods", Json::array({{{"modId", "a"}, {"version", "1"}}})}}});
        EXPECT_TRUE(published.ok()) << cloud_error_message(published.error());
        // The id is made up during the publish, so it is kept here for the paths that the test
        // reads afterwards.
        registry_ids[id] = published->registry_id;
        return player;
    }

    // Sends through the manager's own request code with the player's session, unlike the raw
    // requests of the table above, so the token and the path are formed as they are in use.
    int status(const Player& player, const std::string& method, std::vector<std::string> segments,
               const std::optional<Json>& body = std::nullopt) {
        const auto reply = authed_request(store(player.client), method, std::move(segments), std::nullopt,
                                          body ? std::optional<std::string>(body->dump()) : std::nullopt);
        EXPECT_TRUE(reply.ok());
        return reply.ok() ? reply->status : 0;
    }

    std::map<std::string, std::string> registry_ids;
};

// Every read is Ann's. She may read her own slots, the notices of her own list, one owner mark by
// its name and the public roots. Whole trees of owners, users and notices are refused, and so are
// Bob's slots and notices.
TEST_F(StoreRules, ReadsAreNoWiderThanTheManagersOwn) {
    const auto ann = published_player("Ann", "ann");
    // Bob has to publish before the cases are built: his registry id is looked up there, and would
    // be an empty text if it weren't known yet.
    const auto bob = published_player("Bob", "bob");
    struct Case {
        std::vector<std::string> segments;
        int status;
    };
    // The case without segments is the root, and refusing it matters most, since it would hand out
    // everything below it. Nobody has reported or followed anything here, but reading an empty
    // node that is allowed still answers 200.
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
        // The status alone is compared, as what a permitted read returns is not the concern here;
        // the joined path names the case when one fails.
        EXPECT_EQ(status(ann, "GET", c.segments), c.status) << path;
    }
}

}  // namespace
}  // namespace tovrin::cloud::testing
