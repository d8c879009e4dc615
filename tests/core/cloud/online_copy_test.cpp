// Online lists as the follower's manager takes them in, against the fake: what a copy keeps of
// the author's content, lists past the publishing bounds, names longer than a file name, and the
// player's slots brought in line with saved lists that followed copies can't disturb.
#include <gtest/gtest.h>

#include "core/cloud/follow/online_modlist.h"
#include "core/cloud/listing/listing.h"
#include "core/cloud/publish/my_slots.h"
#include "core/cloud/publish/publish_saved.h"
#include "core/modlists/format/modlist_text.h"
#include "tests/core/cloud/cloud_fixture.h"

namespace tovrin::cloud::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The ids run from m0 to m(count-1) and are all different, so two lists made here differ only in
// their length: mods_of(9999) ends at m9998, mods_of(10000) at m9999.
Json mods_of(std::size_t count) {
    Json mods = Json::array();
    for (std::size_t i = 0; i < count; ++i)
        mods.push_back({{"modId", "m" + std::to_string(i)}, {"version", "1"}});
    return mods;
}

class OnlineCopies : public CloudFixture {
protected:
    const PlayerIdentity player{"P1", "Tester"};

    // The same records go under both roots, so a read of one list and a read of the whole listing
    // meet the same content, whichever root either uses.
    void seed_registry(const Json& records) {
        fake.seed({{"current", {{"registry", records}, {"registrySummaries", records}}}});
    }

    Json read_file(const std::string& id) const {
        return Json::parse(tovrin::testing::read_file(manager() / id));
    }

    // A client that an earlier step has set is used again, so a test that has published asks for
    // its slots with the session it published with. A test that has none gets one on the first
    // call.
    Result<CloudSlots, CloudError> my_slots() {
        client_ = client_ ? client_ : auth();
        return my_cloud_slots(manager(), player, store(client_),
                              [this](const std::string& w) { warnings.push_back(w); });
    }

    std::shared_ptr<AuthClient> client_;
    std::vector<std::string> warnings;
};

// The content plants both kinds of link and two mods, of which b is switched off. Reading it has
// to drop both links and b, which leaves a alone and so a size of 1.
TEST_F(OnlineCopies, ACopyKeepsNoneOfTheAuthorsLinks) {
    seed_registry({{"r", {{"revision", 2},
                          {"content",
                           {{"name", "Theirs"},
                            {"published", {{"registryId", "the-followers-own"}, {"revision", 1}}},
                            {"onlineSubscription", {{"registryId", "x"}}},
                            {"mods", Json::array({{{"modId", "a"}, {"version", "1"}},
                                                  {{"modId", "b"}, {"isActive", false}}})}}}}}});
    const auto copy = read_online_modlist(store(auth()), "r");
    ASSERT_TRUE(copy.ok()) << copy.error();
    EXPECT_FALSE(copy->list.published);
    EXPECT_FALSE(copy->list.onlineSubscription);
    ASSERT_TRUE(copy->list.mods);
    EXPECT_EQ(copy->list.mods->size(), 1u);
}

TEST_F(OnlineCopies, ListsPastThePublishingBoundsAreDamaged) {
    struct Case {
        const char* what;
        Json content;
        bool usable;
    };
    // The first two rows stand on either side of the mod bound, 9,999 and 10,000. The other two
    // are one character past a bound of 100, and otherwise small enough to be refused for nothing
    // else.
    const std::vector<Case> cases = {
        {"9,999 mods", {{"name", "Big"}, {"mods", mods_of(9999)}}, true},
        {"10,000 mods", {{"name", "Huge"}, {"mods", mods_of(10000)}}, false},
        {"a name of 101 characters", {{"name", std::string(101, 'n')}, {"mods", mods_of(1)}}, false},
        {"a mod id of 101 characters",
         {{"name", "Long id"}, {"mods", Json::array({{{"modId", std::string(101, 'i')}}})}}, false},
    };
    // Record ids follow the order of the cases, r0 to r3, so the loop below gets from an index to
    // its record without a second table.
    Json records = Json::object();
    for (std::size_t i = 0; i < cases.size(); ++i)
        records["r" + std::to_string(i)] = {{"revision", 1}, {"content", cases[i].content}};
    seed_registry(records);
    // One store serves both the listing and the single reads, and its cache folder is looked into
    // at the end, so the cache checked is the one this listing wrote.
    const auto s = store(auth());
    const auto listing = read_listing(s);
    ASSERT_TRUE(listing.ok());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto id = "r" + std::to_string(i);
        // A usable copy is read in the test above; reading 9,999 mods here would only cost time.
        if (!cases[i].usable) {
            const auto copy = read_online_modlist(s, id);
            ASSERT_FALSE(copy.ok()) << cases[i].what;
            // rfind with a start of 0 can only match at the front, so this asks whether the error
            // begins with the damaged text; details may follow it.
            EXPECT_EQ(copy.error().rfind(online_modlist_damaged, 0), 0u) << copy.error();
        }
        // A damaged record is left out by itself: the listing as a whole still succeeds, and the
        // usable list beside it must still be there.
        const bool listed = std::any_of(listing->begin(), listing->end(),
                                        [&](const RegistryEntry& e) { return e.registryId == id; });
        EXPECT_EQ(listed, cases[i].usable) << cases[i].what << " in the listing";
    }
    // Of the four records only r0 is usable. A second entry here would mean that a damaged list
    // had been stored and could come back from the cache.
    const auto cached = load_cached_listing(s.cache_folder);
    EXPECT_EQ(cached.size(), 1u) << "the cache holds only what was shown";
}

TEST_F(OnlineCopies, ANameLongerThanAFileNameIsCutAtACharacterBoundary) {
    std::string name;
    for (int i = 0; i < 100; ++i) name += "\xF0\x9F\x98\x80";  // 100 emoji, 400 bytes
    modlists::Modlist list;
    list.name = name;
    // Both rounds save under the same name. The first file is still there in the second round, so
    // that one needs the " (2)" mark, and the mark too has to fit within the 255 bytes.
    for (const char* expected_tail : {".json", " (2).json"}) {
        const auto id = save_cloud_modlist(manager(), name, list, std::nullopt);
        ASSERT_TRUE(id.ok()) << id.error();
        const auto file = fs::path(*id).filename().string();
        EXPECT_LE(file.size(), 255u);
        EXPECT_TRUE(file.ends_with(expected_tail)) << file;
        // An emoji takes 4 bytes, so the size without the tail must divide by 4. Both tails, 5 and
        // 9 bytes, leave 1: 62 emoji and ".json" make 253 bytes, and 253 % 4 is 1. A cut inside an
        // emoji would leave another remainder.
        EXPECT_EQ(file.size() % 4, std::string(expected_tail).size() % 4) << "whole emoji only";
        EXPECT_EQ(read_file(*id)["name"], name) << "the list keeps its whole name";
    }
}

TEST_F(OnlineCopies, MySlotsLinkOnlyTheRealListAndRewriteItWhole) {
    // The player's own list, with a switched-off entry, published into slot1.
    const Json own = {{"name", "Mine"},
                      {"mods", Json::array({{{"modId", "a"}, {"version", "1"}},
                                            {{"modId", "off"}, {"version", "1"}, {"isActive", false}}})}};
    home.write("manager/Modlists/Mine.json", own.dump());
    // Set before publishing because the opener below reads client_ when it is called, and
    // my_slots() later goes on with the same client.
    client_ = auth();
    const auto published = publish_saved_modlist(
        manager(), player, "Modlists/Mine.json",
        [this] { return Result<CloudStore, CloudError>(store(client_)); });
    ASSERT_TRUE(published.ok()) << cloud_error_message(published.error());
    const auto rid = published->published->registryId;

    // A followed copy, listed before it, whose content planted a link to that registry id.
    Json planted = {{"name", "A copy"},
                    {"published", {{"registryId", rid}, {"revision", 1}, {"publishedAtUtc", "2026-01-01T00:00:00+00:00"}, {"fingerprint", "f"}}},
                    {"onlineSubscription", {{"registryId", "theirs"}, {"syncedRevision", 1}, {"lastKnownRemoteRevision", 1}}},
                    {"mods", Json::array()}};
    home.write("manager/Modlists/A copy.json", planted.dump());
    // A list whose link points at nothing published is unmarked, keeping its switched-off entry.
    Json stale = own;
    stale["name"] = "Stale";
    // The whole link is copied and just its registry id changed, so the link is well formed and
    // fails for one reason: none of the player's slots holds "gone".
    stale["published"] = planted["published"];
    stale["published"]["registryId"] = "gone";
    home.write("manager/Modlists/Stale.json", stale.dump());

    const auto slots = my_slots();
    ASSERT_TRUE(slots.ok()) << cloud_error_message(slots.error());
    // Index 0 is slot1. Two files carry this registry id, and the one that follows another list
    // must not win, though its link looks complete.
    EXPECT_EQ(slots->slots[0]->localId, "Modlists/Mine.json");
    EXPECT_EQ(read_file("Modlists/Mine.json")["published"]["registryId"], rid);
    // Only the planted link goes. The subscription stays, so the copy goes on following its list.
    EXPECT_FALSE(read_file("Modlists/A copy.json").contains("published"));
    EXPECT_TRUE(read_file("Modlists/A copy.json").contains("onlineSubscription"));
    const auto unmarked = read_file("Modlists/Stale.json");
    EXPECT_FALSE(unmarked.contains("published"));
    // The rewrite has to start from everything in the file. Built from the switched-on mods alone,
    // it would save one entry and lose the player's "off".
    EXPECT_EQ(unmarked["mods"].size(), 2u) << "the switched-off entry stays";
    EXPECT_TRUE(warnings.empty());

    // Linking a matching saved list to a slot no list claims keeps its switched-off entry too.
    fs::remove(manager() / "Modlists/Mine.json");
    Json match = own;
    // This file has the published content but no link, so it can be matched by content alone. Its
    // name differs from the removed one just in case, and on a file system that ignores case the
    // two would be one file.
    home.write("manager/Modlists/mine.json", match.dump());
    const auto relinked = my_slots();
    ASSERT_TRUE(relinked.ok());
    EXPECT_EQ(relinked->slots[0]->localId, "Modlists/mine.json");
    const auto linked = read_file("Modlists/mine.json");
    EXPECT_EQ(linked["published"]["registryId"], rid);
    // Adding the link is a rewrite as well, and is held to the same rule as removing one.
    EXPECT_EQ(linked["mods"].size(), 2u);
}

}  // namespace
}  // namespace tovrin::cloud::testing
