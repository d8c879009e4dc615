// The catalogue and the game versions: memory, disk and download by age, offline mode, the single
// refresh at a time, and a reply without its list keeping the disk copy.
#include <thread>

#include <gtest/gtest.h>

#include "core/moddb/browse_mods.h"
#include "core/moddb/cache.h"
#include "core/moddb/catalogue.h"
#include "core/moddb/facets.h"
#include "moddb_fixture.h"

namespace tovrin::moddb {
namespace {

using json::Json;

// Loads the catalogue and the game versions through a client that talks to a fake server, with the
// clock now_ moved by hand. An answer can come from the client's memory, from its cache folder or
// from a download. Request counts and fetchedMs show which one it was, and a new client on the
// same folder starts without a memory copy, so it has to use the disk. The last tests go through
// browse_mods, which builds its pages on the same loads.
class CatalogueTest : public ModDbFixture {
protected:
    void SetUp() override {
        ModDbFixture::SetUp();
        serve("api/mods.json", catalogue_json(item(1, "A", 5) + "," + item(2, "B", 9) + ",{}"));
    }
    int downloads() const { return fake_.requests_to("/api/mods"); }
};

TEST_F(CatalogueTest, FreshnessToTheMillisecond) {
    const auto first = load_catalogue(*client_, false);
    ASSERT_TRUE(first) << first.error().message();
    EXPECT_EQ(first->entries->size(), 2u) << "the item without modid is left out";
    EXPECT_EQ(first->fetchedMs, now_.load());
    EXPECT_EQ(downloads(), 1);

    // An age of exactly the limit is still fresh, and one millisecond more is stale. That pins the
    // comparison as "greater than".
    now_ = now_ + catalogue_max_age_ms;
    EXPECT_EQ(load_catalogue(*client_, false)->fetchedMs, first->fetchedMs);
    EXPECT_EQ(downloads(), 1);
    now_ = now_ + 1;
    EXPECT_EQ(load_catalogue(*client_, false)->fetchedMs, now_.load());
    EXPECT_EQ(downloads(), 2);

    // A new client (a new process) reads the fresh file and makes no request.
    auto second = make_client(fake_.base());
    EXPECT_EQ(load_catalogue(*second, false)->fetchedMs, now_.load());
    EXPECT_EQ(downloads(), 2);
    // A file dated in the future is stale.
    ASSERT_TRUE(write_keyed_cache(client_->cache_folder(), catalogue_key, Json::array(), now_ + 5));
    // The planted file holds an empty array, so two entries can only come from a new download. The
    // client has to be new, since the others would answer from memory.
    auto third = make_client(fake_.base());
    EXPECT_EQ(load_catalogue(*third, false)->entries->size(), 2u);
    EXPECT_EQ(downloads(), 3);
}

TEST_F(CatalogueTest, OfflineUsesWhatThereIs) {
    client_->set_offline(true);
    // Even a forced refresh makes no request offline, and with neither a memory nor a disk copy
    // the only answer is the error.
    const auto none = load_catalogue(*client_, true);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message(), "Offline mode is on. Turn it off to talk to the Mod DB.");

    client_->set_offline(false);
    ASSERT_TRUE(load_catalogue(*client_, false));
    client_->set_offline(true);
    now_ = now_ + 4 * 3'600'000.0;
    // Four hours are past the limit: the same copy is refused and downloaded again as soon as the
    // client is online, a few lines below.
    EXPECT_TRUE(load_catalogue(*client_, false)) << "an old memory copy serves offline";
    EXPECT_EQ(downloads(), 1);
    client_->set_offline(false);
    ASSERT_TRUE(load_catalogue(*client_, false));
    EXPECT_EQ(downloads(), 2);
}

TEST_F(CatalogueTest, AReplyWithoutItsListKeepsTheDiskCopy) {
    ASSERT_TRUE(load_catalogue(*client_, false));
    serve("api/mods.json", R"({"statuscode":200})");
    auto fresh = make_client(fake_.base());
    // A forced refresh by a client without a memory copy: the reply has no list, so the two
    // entries can only be those on disk.
    const auto kept = load_catalogue(*fresh, true);
    ASSERT_TRUE(kept) << kept.error().message();
    EXPECT_EQ(kept->entries->size(), 2u);
    // The bad reply must not be written over the good file, or the next start would have nothing
    // to fall back on.
    EXPECT_EQ(read_catalogue_cache(client_->cache_folder(), catalogue_key)->data.size(), 2u);

    // Two days old and the Mod DB unreachable: the old copy with its old time, no error.
    behave(R"({"/api/mods": {"status": 500, "body": "down"}})");
    now_ = now_ + 2 * 86'400'000.0;
    auto later = make_client(fake_.base());
    const auto old = load_catalogue(*later, false);
    ASSERT_TRUE(old);
    // The old time is passed on unchanged, so the caller can show how old the list is. Stamping it
    // with the present would make a stale copy look fresh.
    EXPECT_EQ(old->fetchedMs, now_ - 2 * 86'400'000.0);

    // An empty array stays a valid list.
    behave("{}");
    serve("api/mods.json", R"({"mods":[]})");
    // An empty list is an answer and replaces the old entries. Only a reply without the list
    // counts as a failure.
    EXPECT_TRUE(load_catalogue(*later, true)->entries->empty());
}

TEST_F(CatalogueTest, ConcurrentStaleBrowsesMakeOneRequest) {
    // The delay keeps the first download open long enough for the other threads to arrive while it
    // is still running.
    behave(R"({"/api/mods": {"delayMs": 300}})");
    // Sized before the threads start: each one writes only its own element, so no lock is needed.
    // The index is captured by value, because the loop goes on changing i.
    std::vector<double> fetched(8);
    std::vector<std::thread> browses;
    for (int i = 0; i < 8; ++i)
        browses.emplace_back([&, i] {
            BrowseArguments arguments;
            fetched[i] = browse_mods(*client_, arguments, {}).value().fetchedMs;
        });
    for (auto& thread : browses) thread.join();
    EXPECT_EQ(downloads(), 1);
    // The callers that waited get the result of that one download, with the same time.
    for (const double ms : fetched) EXPECT_EQ(ms, fetched[0]);
}

TEST_F(CatalogueTest, GameVersionsAndFacets) {
    serve("api/gameversions.json", R"({"gameversions":[
        {"tagid":1,"name":"1.9.5"},{"tagid":2,"name":"1.20.12"},
        {"tagid":3,"name":"1.21.0-rc.1"},{"tagid":4,"name":"1.21.0"}]})");
    serve("api/mods.json",
          catalogue_json(item(1, "A", 5, R"(,"tags":["QoL","Storage"])") + "," +
                         item(2, "B", 9, R"(,"tags":["qol",""])") + "," +
                         item(3, "C", 9, R"(,"tags":["Storage"])")));
    const auto facets = browse_facets(*client_);
    ASSERT_TRUE(facets);
    // "QoL" and "qol" are counted as one tag under the first spelling. The tie at 2 is ordered by
    // name.
    EXPECT_EQ(facets->tags, (std::vector<TagCount>{{"QoL", 2}, {"Storage", 2}}));
    EXPECT_EQ(facets->gameVersions, (std::vector<std::string>{"1.21.0", "1.20.12", "1.9.5"}));
    EXPECT_EQ(fake_.requests_to("/api/gameversions"), 1);

    // The same boundary as for the catalogue: exactly the limit is fresh, one millisecond more
    // asks again.
    now_ = now_ + game_versions_max_age_ms;
    ASSERT_TRUE(load_game_versions(*client_, false));
    EXPECT_EQ(fake_.requests_to("/api/gameversions"), 1);
    now_ = now_ + 1;
    ASSERT_TRUE(load_game_versions(*client_, false));
    EXPECT_EQ(fake_.requests_to("/api/gameversions"), 2);

    // Without a game-versions file and the Mod DB failing, facets still answer.
    std::filesystem::remove(keyed_cache_path(client_->cache_folder(), game_versions_key));
    behave(R"({"/api/gameversions": {"status": 500, "body": "x"}})");
    // The list was loaded a moment ago by this very client, yet it comes back empty, so no memory
    // copy stands in for the removed file. The failure costs only the versions, not the whole
    // reply.
    EXPECT_TRUE(browse_facets(*client_)->gameVersions.empty());
}

TEST_F(CatalogueTest, BrowsingOneGameVersion) {
    serve("api/gameversions.json", R"({"gameversions":[{"tagid":-42,"name":"1.21.0"}]})");
    // The tag id is negative, so the name has two hyphens: one separates, the other is the minus
    // sign of -42. The cache file checked below follows the same pattern.
    serve("api/mods-gv--42.json", catalogue_json(item(2, "B", 9)));
    BrowseArguments arguments;
    // The blanks are trimmed before the name is looked up in the list of versions.
    arguments.gameVersion = " 1.21.0 ";
    const auto page = browse_mods(*client_, arguments, {});
    ASSERT_TRUE(page) << page.error();
    ASSERT_EQ(page->total, 1u);
    EXPECT_EQ(page->items[0].entry.name, "B");
    EXPECT_EQ(page->fetchedMs, now_.load());
    EXPECT_TRUE(std::filesystem::exists(client_->cache_folder() / "catalogue-gv--42.json"));

    arguments.gameVersion = "1.99";
    EXPECT_EQ(browse_mods(*client_, arguments, {}).error(), "Unknown game version 1.99.");
    arguments.gameVersion = "   ";
    // A version of blanks alone means no version filter, so the full catalogue with its two
    // entries answers.
    EXPECT_EQ(browse_mods(*client_, arguments, {})->total, 2u);

    // Offline, the memory copy serves whatever its age.
    client_->set_offline(true);
    now_ = now_ + 10 * catalogue_max_age_ms;
    arguments.gameVersion = "1.21.0";
    EXPECT_EQ(browse_mods(*client_, arguments, {})->total, 1u);
}

TEST_F(CatalogueTest, AnOldCachedGameVersionLosesItsLeadingV) {
    // Written by an earlier release: names with a "v" the Mod DB's own names lack.
    ASSERT_TRUE(write_keyed_cache(client_->cache_folder(), game_versions_key,
                                  json::Json::parse(R"([{"id":"-42","name":"v1.17.4","color":null},
                                                        {"id":"-43","name":"V1.18.0","color":null},
                                                        {"id":"-44","name":"vintage","color":null}])"),
                                  now_.load()));
    serve("api/mods.json", catalogue_json(item(1, "A", 5) + "," + item(2, "B", 9)));
    serve("api/mods-gv--42.json", catalogue_json(item(2, "B", 9)));
    // The file is stamped with the present, so it is used without a request and the names have to
    // be corrected while reading.
    const auto versions = load_game_versions(*client_, false);
    ASSERT_TRUE(versions);
    std::vector<std::string> names;
    for (const auto& version : versions->versions) names.push_back(version.name);
    // The letter is dropped in either case, but only before a digit: "vintage" keeps its v.
    EXPECT_EQ(names, (std::vector<std::string>{"1.17.4", "1.18.0", "vintage"}));
    EXPECT_EQ(fake_.requests_to("/api/gameversions"), 0) << "the cached copy was fresh";

    BrowseArguments arguments;
    arguments.gameVersion = "1.17.4";
    // The corrected name must also lead back to tag -42, otherwise browsing by the name just shown
    // would end in an unknown version.
    const auto page = browse_mods(*client_, arguments, {});
    ASSERT_TRUE(page) << page.error();
    ASSERT_EQ(page->total, 1u);
    EXPECT_EQ(page->items[0].entry.name, "B");
}

TEST_F(CatalogueTest, SuggestedForYouAndItsBasis) {
    BrowseArguments arguments;
    arguments.query.sort = BrowseSort::Suggested;
    // Two spellings of one mod. Trimmed and lower-cased they are the same id, which is why
    // seedCount is 1 below.
    arguments.query.seedModIds = {" M1 ", "m1"};
    BrowseSources sources;
    sources.load_vote_signals = [] {
        auto signals = std::make_shared<cloud::VoteSignals>();
        auto& index = signals->index;
        // One modlist holding both mods, with positions and frequency to match. m2 scores 1.0 /
        // sqrt(1 * 1) = 1.0 and was seen together once.
        index.sets = {{{"m1", "m2"}, 1.0}};
        index.positions = {{"m1", {0}}, {"m2", {0}}};
        index.frequency = {{"m1", 1.0}, {"m2", 1.0}};
        index.modlists = 3;
        index.reporters = 2;
        return cloud::VoteSignalsLoad{signals, std::nullopt};
    };
    const auto page = browse_mods(*client_, arguments, sources);
    ASSERT_TRUE(page) << page.error();
    // m1 is the seed and not offered again, so of the two catalogue entries only m2 is left.
    ASSERT_EQ(page->total, 1u);
    EXPECT_EQ(page->items[0].entry.modId, "m2");
    EXPECT_EQ(page->items[0].suggestion, (SuggestionHint{1.0, 1}));
    ASSERT_TRUE(page->suggestBasis);
    EXPECT_TRUE(page->suggestBasis->fromBuilder);
    EXPECT_EQ(page->suggestBasis->seedCount, 1u);
    EXPECT_EQ(page->suggestBasis->modlists, 3u);
    EXPECT_FALSE(page->suggestBasis->error);

    // No community data and no installed mods: nothing to suggest, and the page says why.
    arguments.query.seedModIds.clear();
    // The sources are empty too, so nothing loads any signals. The page still succeeds with no
    // items, and the basis carries the reason.
    const auto empty = browse_mods(*client_, arguments, {});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->total, 0u);
    EXPECT_FALSE(empty->suggestBasis->fromBuilder);
    EXPECT_EQ(empty->suggestBasis->seedCount, 0u);
    EXPECT_EQ(empty->suggestBasis->error, "No community modlists yet.");

    arguments.query.sort = BrowseSort::Downloads;
    // The basis belongs to the suggested sort alone. Other sorts leave it out, even with a source
    // of signals at hand.
    EXPECT_FALSE(browse_mods(*client_, arguments, sources)->suggestBasis);
}

}  // namespace
}  // namespace tovrin::moddb
