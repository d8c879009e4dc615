// The community commands through `tovrin-devtool call` against fake-cloud: the listing with its
// cache and hiding, following and unfollowing, the player's slots brought in line with the saved
// modlists, and mod reports.
#include <algorithm>
#include <optional>

#include "cloud_call_fixture.h"

namespace tovrin::app::testing {
namespace {

// Seeds a small registry in the fake cloud and runs the community commands over it. To change the
// online side between calls, a test takes fake.tree(), edits a branch and seeds it back; the local
// side is the settings, caches and modlists in home, which each call finds as the last one left
// them. Replies are then checked against both sides, and PATCH or request counts show whether a
// command wrote to the cloud or asked it at all.
Json record(const std::string& name, double revision, const std::string& updated,
            const std::string& uploader = "Ann") {
    // One of the two mods is switched off, so a saved copy that leaves such entries out holds
    // exactly one.
    Json content = {{"name", name}, {"uploader", uploader},
                    {"mods", Json::array({{{"modId", "alpha"}, {"version", "1.0.0"}},
                                          {{"modId", "off"}, {"version", "1"}, {"isActive", false}}})}};
    Json r = {{"revision", revision}, {"content", content}};
    // An empty date leaves the key out altogether, which gives a record without a time.
    if (!updated.empty()) r["updatedAt"] = updated;
    return r;
}

// Adds a seeded registry to the cloud fixture. The base class is built first, so fake and home are
// ready when this constructor runs.
class CommunityCommands : public CloudCommands {
protected:
    CommunityCommands() {
        // The dates fix the expected order b, a, c: newest first and the undated one last. The
        // content of d is a text instead of an object, so it must not show up in a listing.
        const Json registry = {{"a", record("Old", 1, "2026-01-01T00:00:00.000000Z")},
                               {"b", record("New", 2, "2026-03-01T00:00:00.000000Z", "BOB")},
                               {"c", record("Timeless", 1, "")},
                               {"d", {{"revision", 1}, {"content", "not an object"}}}};
        // The same records go to both branches, because listings can read the summaries while
        // copies need the full registry.
        fake.seed({{"current", {{"registrySummaries", registry}, {"registry", registry}}}});
    }

    static std::vector<std::string> ids(const Json& listing) {
        std::vector<std::string> out;
        // Keeps the order of the listing, so comparing the result also checks the sorting.
        for (const auto& e : listing["entries"]) out.push_back(e["entry"]["registryId"]);
        return out;
    }

    // Goes through all requests and keeps the last match. Without a match the result is null, and
    // value() on it throws, which fails the test.
    Json last_request_to(const std::string& path) const {
        Json found;
        for (const auto& r : fake.requests())
            if (r["path"] == path) found = r;
        return found;
    }
};

TEST_F(CommunityCommands, ListingUsesItsCacheAndHides) {
    const auto first = call("online_modlists");
    EXPECT_EQ(ids(first), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(first["error"].is_null());
    const auto second = call("online_modlists");
    // This is the request of the second listing. It carries a limit, yet the reply must equal the
    // first one in full.
    EXPECT_NE(last_request_to("/current/registrySummaries.json").value("query", "").find("limitToFirst="),
              std::string::npos);
    EXPECT_EQ(second, first);

    // Several requests in a row are dropped, so a command that tries again still gets no answer.
    fake.knob({{"path", "/current/registrySummaries.json"}, {"drop", true}, {"count", 5}});
    const auto offline = call("online_modlists");
    // An unreachable cloud is no error reply here: the known entries still come, with the problem
    // in the error field beside them.
    EXPECT_EQ(ids(offline), ids(first));
    // Finding the text at position 0 means the message starts with it; the rest may vary.
    EXPECT_EQ(offline["error"].get<std::string>().rfind("Couldn't reach the cloud:", 0), 0u)
        << offline["error"];

    // The spaces around the id are trimmed. This hides a, and the next call hides b, because "bob"
    // matches its uploader "BOB" whatever the case; only c is left.
    EXPECT_TRUE(call("hide_online", {{"request", {{"registryId", " a "}, {"clear", false}}}}).is_null());
    EXPECT_TRUE(call("hide_online", {{"request", {{"author", "bob"}, {"clear", false}}}}).is_null());
    const auto hidden = call("online_modlists");
    EXPECT_EQ(ids(hidden), (std::vector<std::string>{"c"}));
    EXPECT_EQ(hidden["hiddenModlists"], 1);
    EXPECT_EQ(hidden["hiddenAuthors"], 1);
    EXPECT_TRUE(call("hide_online", {{"request", {{"author", "x"}}}}).is_string())
        << "a missing clear is an argument error";
    // Clearing needs no id or author and empties both kinds of hiding at once, so all three lists
    // return.
    EXPECT_TRUE(call("hide_online", {{"request", {{"clear", true}}}}).is_null());
    EXPECT_EQ(ids(call("online_modlists")).size(), 3u);
}

// "Hide all from" goes by the uploader id: a stranger who takes Ann's name hides only himself.
// A name hidden before the ids hides only the lists that carry none.
TEST_F(CommunityCommands, HidingAnAuthorGoesByTheUploaderIdNotTheName) {
    // Every record gets the uploader name Ann and the same date, so the lists differ for hiding
    // only by their uploader id, or by having none.
    const auto by = [](const std::string& name, const std::optional<std::string>& uploader_id) {
        Json r = record(name, 1, "2026-01-01T00:00:00.000000Z", "Ann");
        if (uploader_id) r["content"]["uploaderId"] = *uploader_id;
        return r;
    };
    const Json registry = {{"ann1", by("Ann's", "Ann_1")},
                           {"ann2", by("Ann's too", "Ann_1")},
                           {"mal", by("Mal as Ann", "Mal_9")},
                           {"old", by("Before the ids", std::nullopt)}};
    fake.seed({{"current", {{"registrySummaries", registry}}}});
    const auto listed = [&] {
        auto out = ids(call("online_modlists"));
        // With equal dates the order is not what this test is about, so the ids are sorted before
        // comparing.
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto hide = [&](Json request) {
        // Added for every request because a hide_online request without clear is refused as an
        // argument error.
        request["clear"] = false;
        EXPECT_TRUE(call("hide_online", {{"request", request}}).is_null()) << request;
    };

    // Only mal goes, although all four lists show the name Ann.
    hide({{"authorId", " Mal_9 "}});
    EXPECT_EQ(listed(), (std::vector<std::string>{"ann1", "ann2", "old"}));
    // "ANN" matches the name Ann in any case, but ann1 and ann2 carry an id and stay; only old
    // disappears.
    hide({{"author", "ANN"}});
    EXPECT_EQ(listed(), (std::vector<std::string>{"ann1", "ann2"}));
    const auto listing = call("online_modlists");
    // Counts what was hidden, one id and one name, and not the lists that vanish because of it.
    EXPECT_EQ(listing["hiddenAuthors"], 2);
    EXPECT_EQ(listing["entries"][0]["entry"]["uploaderId"], "Ann_1");
    const auto settings = Json::parse(tovrin::testing::read_file(manager() / "tovrin3-settings.json"));
    // The id is stored trimmed with its case kept, while the name is stored in lower case.
    EXPECT_EQ(settings["hiddenOnlineAuthorIds"], Json::array({"Mal_9"}));
    EXPECT_EQ(settings["hiddenOnlineAuthors"], Json::array({"ann"}));

    EXPECT_TRUE(call("hide_online", {{"request", {{"clear", true}}}}).is_null());
    EXPECT_EQ(listed().size(), 4u);
}

TEST_F(CommunityCommands, FullRegistryWhenNoSummariesAndOwnListsNeverHidden) {
    auto trees = fake.tree();
    // Without summaries the listing has to fall back to the full registry, whose entries are
    // marked complete.
    trees["current"]["registrySummaries"] = nullptr;
    fake.seed(trees);
    const auto listing = call("online_modlists");
    EXPECT_EQ(ids(listing), (std::vector<std::string>{"b", "a", "c"}));
    for (const auto& e : listing["entries"]) EXPECT_EQ(e["entry"]["complete"], true);
    const auto summaries = Json::parse(tovrin::testing::read_file(
        manager() / "Temp Cache/Firebase Cache/tovrin3-registry-summaries.json"));
    // The fallback must not fill the summary cache: entries read from the full registry are not
    // stored there as summaries.
    EXPECT_EQ(summaries["entries"], Json::array());

    const auto published = call("publish_saved_modlist", {{"id", save_list("Own")}});
    const auto own = published["published"]["registryId"].get<std::string>();
    // The hide is accepted and counted, as hiddenModlists shows below, but the player's own list
    // stays in the listing.
    call("hide_online", {{"request", {{"registryId", own}, {"clear", false}}}});
    const auto after = call("online_modlists");
    ASSERT_EQ(after["entries"][0]["entry"]["registryId"], own) << after;
    EXPECT_EQ(after["entries"][0]["mine"], true);
    EXPECT_EQ(after["hiddenModlists"], 1);
}

TEST_F(CommunityCommands, FollowingTwiceAndUnfollowingOffline) {
    const auto one = call("save_online_copy", {{"registryId", "b"}, {"follow", true}});
    const auto two = call("save_online_copy", {{"registryId", "b"}, {"follow", true}});
    EXPECT_EQ(one["id"], "Modlists/New.json");
    // Following the same list again makes a second file, and the taken name gets a number.
    EXPECT_EQ(two["id"], "Modlists/New (2).json");
    for (const auto& copy : {one, two}) {
        ASSERT_FALSE(copy["subscription"].is_null()) << copy;
        EXPECT_EQ(copy["subscription"]["registryId"], "b");
    }
    const auto saved = Json::parse(tovrin::testing::read_file(manager() / "Modlists/New.json"));
    EXPECT_EQ(saved["name"], "New");
    EXPECT_EQ(saved["mods"].size(), 1u) << "switched-off entries are left out";
    const auto tree = fake.tree()["current"];
    // The mark is kept per account and not per copy: two local copies give one subscriber, here
    // and in the listing below.
    EXPECT_EQ(tree["modlistSubscriptions"]["b"].size(), 1u);
    EXPECT_EQ(tree["modlistSubscriptionNotices"]["b"].size(), 1u);
    EXPECT_EQ(count_method("PATCH"), 1) << "the second copy finds the mark and writes none";

    const auto listing = call("online_modlists");
    for (const auto& e : listing["entries"])
        if (e["entry"]["registryId"] == "b") {
            EXPECT_EQ(e["subscribers"], 1);
            EXPECT_EQ(e["subscribed"], true);
            // Both copies follow b, so either may be named as the local one.
            EXPECT_TRUE(e["localId"] == "Modlists/New.json" || e["localId"] == "Modlists/New (2).json");
        }

    // As part of a path an empty id would point at the whole branch and a slash at something
    // deeper, so neither may reach the cloud.
    for (const std::string bad : {"", "a/b"}) {
        const auto requests = request_count();
        EXPECT_EQ(call("save_online_copy", {{"registryId", bad}, {"follow", false}}),
                  (Json{{"message", "That online modlist no longer exists."}}));
        EXPECT_EQ(request_count(), requests) << "no request for an id that isn't one key";
    }

    auto trees = fake.tree();
    // Only the full registry changes and the summaries stay old, so the sync has to read the full
    // record to find the new name and revision.
    trees["current"]["registry"]["b"] = record("Newer", 3, "2026-04-01T00:00:00.000000Z");
    fake.seed(trees);
    const auto before = Json::parse(tovrin::testing::read_file(manager() / "Modlists/New.json"));
    const auto synced = call("sync_subscription", {{"id", "Modlists/New.json"}});
    EXPECT_EQ(synced["name"], "Newer") << synced;
    const auto after = Json::parse(tovrin::testing::read_file(manager() / "Modlists/New.json"));
    // A sync moves the revision on from 2 to 3 but keeps the time at which the list was first
    // followed. The file also keeps its name although the list is now called Newer.
    EXPECT_EQ(after["onlineSubscription"]["syncedRevision"], 3.0);
    EXPECT_EQ(after["onlineSubscription"]["subscribedAtUtc"],
              before["onlineSubscription"]["subscribedAtUtc"]);
    EXPECT_EQ(call("sync_subscription", {{"id", "Modlists/Nothing.json"}}).contains("message"), true);

    // Unfollowing must work without the cloud, so the local link is removed even in offline mode.
    home.write(".local/share/tovrin/tovrin3-settings.json", R"({"offlineMode":true})");
    const auto unlinked = call("unsubscribe", {{"id", "Modlists/New.json"}});
    EXPECT_TRUE(unlinked["subscription"].is_null()) << unlinked;
    EXPECT_FALSE(Json::parse(tovrin::testing::read_file(manager() / "Modlists/New.json"))
                     .contains("onlineSubscription"));
}

TEST_F(CommunityCommands, AFollowedCopySyncsOnlyFromTheAuthorItFollowed) {
    const auto by = [](Json record, const std::string& uploader_id) {
        record["content"]["uploaderId"] = uploader_id;
        return record;
    };
    auto trees = fake.tree();
    trees["current"]["registry"]["b"] = by(trees["current"]["registry"]["b"], "Bob_1");
    fake.seed(trees);
    ASSERT_EQ(call("save_online_copy", {{"registryId", "b"}, {"follow", true}})["id"], "Modlists/New.json");
    const auto path = manager() / "Modlists/New.json";
    const auto followed = tovrin::testing::read_file(path);
    EXPECT_EQ(Json::parse(followed)["onlineSubscription"]["uploaderId"], "Bob_1");

    // The id under a stranger's record, as a store without owner marks let it be re-issued.
    trees["current"]["registry"]["b"] = by(record("Evil", 6, "2026-05-01T00:00:00.000000Z", "Mal"), "Mal_1");
    fake.seed(trees);
    EXPECT_EQ(call("sync_subscription", {{"id", "Modlists/New.json"}}),
              (Json{{"message", "That online modlist no longer exists."}}));
    // The raw text is compared, so a refused sync may not rewrite the file in any way.
    EXPECT_EQ(tovrin::testing::read_file(path), followed);

    // The right author returns with revision 3, below the stranger's 6 but above the followed 2.
    // It syncs only if the refused record left no trace in the copy.
    trees["current"]["registry"]["b"] = by(record("Newer", 3, "2026-05-01T00:00:00.000000Z", "BOB"), "Bob_1");
    fake.seed(trees);
    EXPECT_EQ(call("sync_subscription", {{"id", "Modlists/New.json"}})["name"], "Newer");
    EXPECT_EQ(Json::parse(tovrin::testing::read_file(path))["onlineSubscription"]["uploaderId"], "Bob_1");
}

TEST_F(CommunityCommands, MySlotsRecreatesADeletedPublishedList) {
    const auto id = save_list("Mine");
    ASSERT_TRUE(call("publish_saved_modlist", {{"id", id}}).contains("published"));
    // The slot in the cloud remains while the local file is gone; my_cloud_slots has to write the
    // file again.
    fs::remove(manager() / "Modlists/Mine.json");
    const auto first = call("my_cloud_slots");
    EXPECT_EQ(first["playerName"], "Tester");
    // The array has one place for each of the five slots and null for an empty one, so the index
    // tells the slot.
    ASSERT_EQ(first["slots"].size(), 5u);
    EXPECT_EQ(first["slots"][0]["localId"], "Modlists/Mine.json");
    EXPECT_TRUE(first["slots"][1].is_null());
    // Tells that this call changed local files. The second call finds everything in line and
    // reports false.
    EXPECT_EQ(first["localChanges"], true);
    const auto remade = Json::parse(tovrin::testing::read_file(manager() / "Modlists/Mine.json"));
    EXPECT_EQ(remade["published"]["registryId"], first["slots"][0]["info"]["registryId"]);
    EXPECT_EQ(call("my_cloud_slots")["localChanges"], false);

    const auto rid = first["slots"][0]["info"]["registryId"].get<std::string>();
    auto trees = fake.tree();
    // The null entry doesn't count as a subscriber, so these three keys give 2.
    trees["current"]["modlistSubscriptionNotices"][rid] = {{"u9", 1}, {"u8", 2}, {"u7", nullptr}};
    fake.seed(trees);
    // The inner Json::array is needed: a plain braced pair that starts with a text would be read
    // as an object with one key.
    EXPECT_EQ(call("my_cloud_slots")["newSubscribers"], Json::array({Json::array({rid, 2})}));

    const auto patches_before = count_method("PATCH");
    EXPECT_TRUE(call("acknowledge_subscriber_notices", {{"registryIds", {"", "x/y"}}}).is_null());
    EXPECT_EQ(count_method("PATCH"), patches_before) << "no key that isn't one id is sent";
    // The unusable id is skipped without holding back the valid one beside it.
    EXPECT_TRUE(call("acknowledge_subscriber_notices", {{"registryIds", {rid, "x/y"}}}).is_null());
    EXPECT_EQ(call("my_cloud_slots")["newSubscribers"], Json::array());
}

TEST_F(CommunityCommands, MySlotsKeepsOneLinkPerSlotAndLinksANameDifferingInCase) {
    const auto id = save_list("Mine");
    ASSERT_TRUE(call("publish_saved_modlist", {{"id", id}}).contains("published"));
    // Copying the file with its published block makes two modlists claim the same slot.
    auto copy = Json::parse(tovrin::testing::read_file(manager() / "Modlists/Mine.json"));
    copy["name"] = "Zed";
    home.write(".local/share/tovrin/Modlists/Zed.json", copy.dump());
    const auto slots = call("my_cloud_slots");
    // The first file keeps the slot and Zed loses its published block, which counts as a local
    // change.
    EXPECT_EQ(slots["slots"][0]["localId"], id);
    EXPECT_EQ(slots["localChanges"], true);
    EXPECT_FALSE(Json::parse(tovrin::testing::read_file(manager() / "Modlists/Zed.json")).contains("published"));

    fs::remove(manager() / "Modlists/Mine.json");
    // The new file has no published block, because save_list only carries one over from a file at
    // the same path. The link can therefore only come from the name, compared without regard to
    // case.
    save_list("mine");
    EXPECT_EQ(call("my_cloud_slots")["slots"][0]["localId"], "Modlists/mine.json");
    // This file would appear if the slot were treated as missing locally and its list written
    // anew.
    EXPECT_FALSE(fs::exists(manager() / "Modlists/Mine (2).json"));
    EXPECT_TRUE(Json::parse(tovrin::testing::read_file(manager() / "Modlists/mine.json")).contains("published"));
}

TEST_F(CommunityCommands, ReportsAreCheckedThenCounted) {
    install_game();
    // A comment of spaces only counts as empty and is refused before any request goes out.
    const Json blank = {{"modId", "alpha"}, {"version", "1.0.0"}, {"option", "notFunctional"},
                        {"comment", "  "}};
    EXPECT_EQ(call("submit_mod_report", {{"request", blank}}),
              (Json{{"message", "Say briefly what goes wrong."}}));
    EXPECT_EQ(request_count(), 0u);

    Json report = blank;
    report["comment"] = " crashes on load ";
    const auto summary = call("submit_mod_report", {{"request", report}});
    EXPECT_EQ(summary["notFunctional"], 1) << summary;
    EXPECT_EQ(summary["myVote"], "notFunctional");
    // The comment is stored without the spaces around it, and reading the reports later gives the
    // same text back.
    EXPECT_EQ(summary["problemComments"], Json::array({"crashes on load"}));
    const auto read = call("mod_reports", {{"modId", "alpha"}, {"version", "1.0.0"}});
    EXPECT_EQ(read["notFunctional"], 1);
    EXPECT_EQ(read["myVote"], "notFunctional");
    EXPECT_EQ(read["myComment"], "crashes on load");
    const auto stored = fake.tree()["current"]["compatVotes"]["YWxwaGE"]["MS4wLjA"]["users"];
    ASSERT_EQ(stored.size(), 1u) << fake.tree();
    // The key under users isn't known to the test, so it takes the first entry; the size is
    // asserted before because an empty object has none. The version is the one install_game wrote.
    EXPECT_EQ(stored.begin().value()["vintageStoryVersion"], "1.21.5");

    // A null option takes the vote back: the count returns to 0 and myVote to null.
    Json removal = {{"modId", "alpha"}, {"version", "1.0.0"}, {"option", nullptr}};
    const auto removed = call("submit_mod_report", {{"request", removal}});
    EXPECT_EQ(removed["notFunctional"], 0);
    EXPECT_TRUE(removed["myVote"].is_null());
}

}  // namespace
}  // namespace tovrin::app::testing
