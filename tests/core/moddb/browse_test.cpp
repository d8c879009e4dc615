// The browse rules: words, relevance, filters, sorts, paging and suggestions; tag counts and the
// order of versions.
#include <limits>

#include <gtest/gtest.h>

#include "core/cloud/suggest.h"
#include "core/moddb/browse.h"
#include "core/moddb/facets.h"
#include "core/moddb/version_order.h"

namespace tovrin::moddb {
namespace {

// Builds the entries for the small catalogues these tests browse. The id is "m" plus the number,
// so entry(4, "D") is "m4", and that is the key by which the installed set and the suggestion
// scores refer to it. Fields left alone, such as the release time, keep their defaults until a
// test sets them. BrowseTest passes the entries through browse_catalogue and mostly compares the
// names that come out, while the later tests call the suggestion, tag and version functions
// directly.
ModDbListEntry entry(std::uint32_t id, std::string name, std::uint32_t downloads = 0) {
    ModDbListEntry e;
    e.numericId = id;
    e.modId = "m" + std::to_string(id);
    e.modIds = {e.modId};
    e.name = std::move(name);
    e.downloads = downloads;
    return e;
}

class BrowseTest : public ::testing::Test {
protected:
    BrowseResult run(const BrowseQuery& query, const SuggestionInputs* suggestions = nullptr) {
        // Rebuilt on each run, because tests edit the catalogue between runs and the prepared
        // texts must match it entry by entry. The member keeps them alive behind the raw pointer
        // in inputs.
        texts_ = make_browse_texts(catalogue_);
        BrowseInputs inputs;
        inputs.catalogue = catalogue_;
        inputs.texts = texts_.get();
        inputs.installed = installed_;
        inputs.favourites = favourites_;
        inputs.suggestions = suggestions;
        return browse_catalogue(query, inputs);
    }
    std::vector<std::string> names(const BrowseQuery& query,
                                   const SuggestionInputs* suggestions = nullptr) {
        std::vector<std::string> out;
        // The loop binds to a member of the returned temporary, which extends the life of the
        // whole result until the loop ends.
        for (const auto& item : run(query, suggestions).items) out.push_back(item.entry.name);
        return out;
    }

    std::vector<ModDbListEntry> catalogue_;
    std::shared_ptr<const BrowseTexts> texts_;
    std::unordered_set<std::string> installed_;
    std::vector<std::string> favourites_;
};

TEST_F(BrowseTest, WordsAndRelevance) {
    // The text is split at blanks and lower-cased beyond ASCII too: "Größe" gives "größe".
    EXPECT_EQ(query_words("  Größe\t STOR "), (std::vector<std::string>{"größe", "stor"}));
    EXPECT_TRUE(query_words(" \t ").empty());

    auto better = entry(1, "Better Storage");
    auto bestorage = entry(2, "Bestorage");
    auto summary_only = entry(3, "Other");
    summary_only.summary = "Keeps STORage tidy";
    auto exact = entry(4, "stor");
    const auto words = query_words("stor");
    // Scores one entry as a catalogue of its own, so its prepared texts are at index 0.
    auto score = [&](const ModDbListEntry& e) {
        const auto texts = make_browse_texts(std::span(&e, 1));
        return relevance_score(e, texts->entries[0], words);
    };
    // Four grades for the word "stor": 100 when it is the whole name, 60 when a word of the name
    // starts with it, 40 when it sits inside a word, and 10 when only the summary has it.
    EXPECT_EQ(score(better), 60.0);
    EXPECT_EQ(score(bestorage), 40.0);
    EXPECT_EQ(score(summary_only), 10.0);
    EXPECT_EQ(score(exact), 100.0);
    auto popular = entry(5, "Storage", 99);
    // Downloads add a little on top: 99 of them give 62 instead of 60, and the extra 2 equals
    // log10(99 + 1).
    EXPECT_DOUBLE_EQ(*score(popular), 62.0);
    const auto two = query_words("stor nowhere");
    const auto texts = make_browse_texts(std::span(&better, 1));
    // All the words must match. "stor" alone would give 60, but "nowhere" is found in no text, so
    // there is no score at all.
    EXPECT_FALSE(relevance_score(better, texts->entries[0], two));
}

TEST_F(BrowseTest, FiltersOnTagsSideFavouritesAndInstalled) {
    catalogue_ = {entry(1, "A"), entry(2, "B"), entry(3, "C"), entry(4, "D")};
    catalogue_[0].tags = {"QoL"};
    catalogue_[1].tags = {"QoL", "Storage"};
    catalogue_[0].side = "client";
    catalogue_[1].side = "both";
    // Without a modIds list the entry can only be found by modId, and the favourite is spelled in
    // another case. It must match all the same.
    catalogue_[2].modIds = {};
    catalogue_[2].modId = "FavOnly";
    installed_ = {"m4"};
    favourites_ = {"favonly"};

    BrowseQuery query;
    query.sort = BrowseSort::Name;
    // Tags compare without regard to case, and an entry needs all the tags asked for: adding
    // "Storage" narrows A and B down to B.
    query.tags = {"qol"};
    EXPECT_EQ(names(query), (std::vector<std::string>{"A", "B"}));
    query.tags = {"QoL", "Storage"};
    EXPECT_EQ(names(query), (std::vector<std::string>{"B"}));
    query.tags = {};
    query.side = "Client";
    // The side is matched exactly apart from case: B, which is for both sides, is not listed under
    // "client".
    EXPECT_EQ(names(query), (std::vector<std::string>{"A"}));
    query.side = "both";
    EXPECT_EQ(names(query), (std::vector<std::string>{"B"}));
    query.side = "";
    EXPECT_EQ(names(query).size(), 4u);
    query.side.reset();
    query.onlyFavourites = true;
    EXPECT_EQ(names(query), (std::vector<std::string>{"C"}));
    query.onlyFavourites = false;
    query.hideInstalled = true;
    EXPECT_EQ(names(query), (std::vector<std::string>{"A", "B", "C"}));
    query.hideInstalled = false;
    const auto all = run(query);
    // The sort is still by name, so index 3 is D, whose id m4 is installed, and index 2 is C, the
    // favourite.
    EXPECT_TRUE(all.items[3].installed);
    EXPECT_TRUE(all.items[2].favourite);
    EXPECT_FALSE(all.items[2].suggestion);
}

TEST_F(BrowseTest, SortsAreStableAndReversible) {
    catalogue_ = {entry(1, "banana", 5), entry(2, "Apple", 5), entry(3, "cherry", 9)};
    catalogue_[0].lastReleasedMs = 10;
    catalogue_[2].lastReleasedMs = 20;
    BrowseQuery query;
    query.sort = BrowseSort::Downloads;
    // banana and Apple tie at 5 downloads and keep their catalogue order.
    EXPECT_EQ(names(query), (std::vector<std::string>{"cherry", "banana", "Apple"}));
    query.reverse = true;
    // Reversing turns the comparison round, not the finished list: cherry goes last, but the tied
    // banana and Apple stay in catalogue order.
    EXPECT_EQ(names(query), (std::vector<std::string>{"banana", "Apple", "cherry"}));
    query.sort = BrowseSort::Name;
    EXPECT_EQ(names(query), (std::vector<std::string>{"cherry", "banana", "Apple"}));
    query.reverse = false;
    EXPECT_EQ(names(query), (std::vector<std::string>{"Apple", "banana", "cherry"}));
    query.sort = BrowseSort::RecentlyUpdated;
    // Apple has no release time and counts as the oldest: last here, first when reversed.
    EXPECT_EQ(names(query), (std::vector<std::string>{"cherry", "banana", "Apple"}));
    query.reverse = true;
    EXPECT_EQ(names(query), (std::vector<std::string>{"Apple", "banana", "cherry"}));
    query.reverse = false;
    query.sort = BrowseSort::RecentlyAdded;
    // Goes by numericId, highest first: 3, 2, 1.
    EXPECT_EQ(names(query), (std::vector<std::string>{"cherry", "Apple", "banana"}));
    query.sort = BrowseSort::Relevance;
    query.text = " \t";
    // A text of blanks holds no words to rank by, so relevance falls back to the order by
    // downloads.
    EXPECT_EQ(names(query), (std::vector<std::string>{"cherry", "banana", "Apple"}));
}

TEST_F(BrowseTest, Paging) {
    // With a cap of 500 this makes 700 entries, enough to run past the cap and still have a short
    // last page.
    for (std::uint32_t i = 0; i < max_page_size + 200; ++i) catalogue_.push_back(entry(i + 1, "x", i));
    BrowseQuery query;
    // A query that sets no limit gets a page of 60.
    EXPECT_EQ(run(query).items.size(), 60u);
    query.limit = 499;
    EXPECT_EQ(run(query).items.size(), 499u);
    query.limit = 1000;
    EXPECT_EQ(run(query).items.size(), 500u);
    // A huge limit is cut to the cap, never answered in full.
    query.limit = std::numeric_limits<std::uint32_t>::max();
    EXPECT_EQ(run(query).items.size(), max_page_size);
    query.offset = max_page_size + 190;
    // Offset 690 of 700 leaves 10, whatever the limit allows.
    EXPECT_EQ(run(query).items.size(), 10u);
    query.offset = max_page_size + 300;
    const auto beyond = run(query);
    EXPECT_TRUE(beyond.items.empty());
    // An offset past the end gives an empty page and no error, and total still counts all the
    // matches, so a pager can find its way back.
    EXPECT_EQ(beyond.total, max_page_size + 200);
}

TEST_F(BrowseTest, SuggestedSort) {
    catalogue_ = {entry(1, "Seed"), entry(2, "Beta"), entry(3, "alpha"), entry(4, "None")};
    SuggestionInputs inputs;
    inputs.seeds = {"m1"};
    // The seed m1 is left out although its score is the highest, and m4 is left out because it has
    // none. m2 and m3 tie at 2.0, and the tie goes by name without regard to case, not by the
    // together count.
    inputs.scores = {{"m2", {2.0, 3}}, {"m3", {2.0, 1}}, {"m1", {9.0, 0}}};
    BrowseQuery query;
    query.sort = BrowseSort::Suggested;
    EXPECT_EQ(names(query, &inputs), (std::vector<std::string>{"alpha", "Beta"}));
    query.reverse = true;
    EXPECT_EQ(names(query, &inputs), (std::vector<std::string>{"Beta", "alpha"}));
    // reverse is still set, so the first item is Beta, which is m2 with its hint of 2.0 and 3.
    EXPECT_EQ(run(query, &inputs).items[0].suggestion, (SuggestionHint{2.0, 3}));
}

TEST(Suggestions, ScoresTogetherCountsAndHealth) {
    cloud::SuggestionIndex index;
    index.sets = {{{"seed", "a", "b"}, 1.0}, {{"seed", "a"}, 1.0}, {{"c", "zero"}, 1.0}};
    // For each mod, the indexes into sets where it occurs. The two tables must agree, so a change
    // to one needs the same change in the other.
    index.positions = {{"seed", {0, 1}}, {"a", {0, 1}}, {"b", {0}}, {"c", {2}}, {"zero", {2}}};
    index.frequency = {{"seed", 4}, {"a", 1}, {"b", 1}, {"c", 2}, {"zero", 0}};
    index.health = {{"b", {0, 3}}};
    const auto scores = cloud::suggestion_scores(index, {"seed"});
    // Only a and b share a set with the seed. The seed itself is left out, and so are c and zero.
    ASSERT_EQ(scores.size(), 2u);
    // a shares two sets of weight 1 with the seed, and the divisor 2 equals sqrt(4 * 1), taken
    // from the two frequencies.
    EXPECT_DOUBLE_EQ(scores.at("a").score, 2.0 / 2.0);
    EXPECT_EQ(scores.at("a").together, 2u);
    // b shares one set, so 1 / 2 = 0.5, and its health entry cuts that to a quarter, 0.125.
    EXPECT_DOUBLE_EQ(scores.at("b").score, 0.5 / 4);

    // A seed with frequency 0: no infinite score.
    const auto zero = cloud::suggestion_scores(index, {"zero"});
    EXPECT_TRUE(zero.find("c") == zero.end());
    // No known seed: popularity.
    const auto popular = cloud::suggestion_scores(index, {});
    // Without seeds the score is the mod's plain frequency, and nothing counts as seen together.
    EXPECT_EQ(popular.at("c").score, 2.0);
    EXPECT_EQ(popular.at("c").together, 0u);
}

TEST(Facets, TagCountsAndVersionOrder) {
    std::vector<ModDbListEntry> catalogue(3);
    catalogue[0].tags = {"QoL", "b", "B"};
    catalogue[1].tags = {"qol", "a"};
    catalogue[2].tags = {"Z", ""};
    // Spellings that differ in case are one tag, shown as first met, and "b" and "B" on the same
    // entry count twice. The order is by count, then by bytes, which puts "Z" before "a".
    EXPECT_EQ(count_tags(catalogue),
              (std::vector<TagCount>{{"QoL", 2}, {"b", 2}, {"Z", 1}, {"a", 1}}));

    auto names = [](std::vector<std::string> list) {
        std::vector<NamedTag> tags;
        for (auto& name : list) tags.push_back(NamedTag{"1", name, std::nullopt});
        return stable_game_versions(tags);
    };
    // The release candidate is dropped as not stable, and the parts compare as numbers: 20 is
    // above 9, so 1.20.12 comes before 1.9.5.
    EXPECT_EQ(names({"1.20.12", "1.21.0", "1.21.0-rc.1", "1.9.5", "0.0.0"}),
              (std::vector<std::string>{"1.21.0", "1.20.12", "1.9.5"}))
        << "0.0.0 is the Mod DB's mark for no game version";
    // Unreadable names come after the readable ones, in list order.
    EXPECT_EQ(names({"beta", "1.0", "alpha", "2.0", "1.0.0"}),
              (std::vector<std::string>{"2.0", "1.0", "1.0.0", "beta", "alpha"}));
    // Negative means the first argument is newer and sorts earlier. Missing parts count as zero,
    // so 1.0 equals 1.0.0, and such a pair keeps its list order above.
    EXPECT_LT(compare_newest_first("1.10.0", "1.9.0"), 0);
    EXPECT_EQ(compare_newest_first("1.0", "1.0.0"), 0);
    EXPECT_GT(compare_newest_first("beta", "1.0"), 0);
}

}  // namespace
}  // namespace tovrin::moddb
