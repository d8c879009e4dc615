// The rules by which the Mod DB browser turns the catalogue into one page: the query the page
// sends (BrowseQuery, BrowseSort), the filter pass, the text relevance score, the nine sorts and
// the paging, and the reply's records (BrowseEntry, BrowsePage).
//
// Pure computation over data in memory: no file, network or lock. The lower-cased texts the
// relevance score and the name sort compare are made once per catalogue copy (BrowseTexts), not
// per query. Any thread; a BrowseTexts is read-only once built.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/describe/describe.h"
#include "core/moddb/model.h"

namespace tovrin::moddb {

enum class BrowseSort {
    Relevance,
    Downloads,
    Follows,
    Trending,
    Comments,
    RecentlyUpdated,
    RecentlyAdded,
    Name,
    Suggested,
};

struct BrowseQuery {
    std::string text;
    std::vector<std::string> tags;
    std::optional<std::string> side;
    BrowseSort sort = BrowseSort::Relevance;
    bool reverse = false;
    bool onlyFavourites = false;
    bool hideInstalled = false;
    std::uint32_t offset = 0;
    std::uint32_t limit = 0;
    std::vector<std::string> seedModIds;
};

struct SuggestionHint {
    double score = 0;
    std::uint32_t together = 0;

    bool operator==(const SuggestionHint&) const = default;
};

struct BrowseEntry {
    ModDbListEntry entry;
    bool installed = false;
    bool favourite = false;
    std::optional<SuggestionHint> suggestion;
};

struct SuggestBasis {
    bool fromBuilder = false;
    std::uint32_t seedCount = 0;
    std::uint32_t modlists = 0;
    std::uint32_t reporters = 0;
    std::optional<std::string> error;
};

struct BrowsePage {
    std::uint32_t total = 0;
    std::vector<BrowseEntry> items;
    double fetchedMs = 0;
    std::optional<SuggestBasis> suggestBasis;
};

// The lower-cased (full Unicode mapping) texts of every catalogue entry, in catalogue order. The
// views point into the BrowseTexts' own storage, or into the entry's own string where lower-casing
// changes nothing: valid while both the BrowseTexts and the catalogue it was made from live.
struct EntryTexts {
    std::string_view name;
    std::span<const std::uint32_t> name_word_starts;  // byte offsets of the name's words
    std::string_view author;
    std::string_view summary;
    std::span<const std::string_view> mod_ids;
    std::span<const std::string_view> tags;
};
// Blocks of text and lists of views shared by many entries rather than strings of their own, so
// the texts take little more than their bytes. Made on several threads, one block per share of
// the catalogue.
struct TextBlock {
    std::string lowered;                   // the lower-cased texts that differ, back to back
    std::vector<std::string_view> lists;   // the entries' mod ids and tags
    std::vector<std::uint32_t> word_starts;
};
struct BrowseTexts {
    std::vector<EntryTexts> entries;
    std::vector<TextBlock> blocks;
};
std::shared_ptr<const BrowseTexts> make_browse_texts(std::span<const ModDbListEntry> catalogue);

// The text split at Unicode white space, each word lower-cased with the full mapping.
std::vector<std::string> query_words(std::string_view text);

// The relevance of an entry for the words; nothing when one of the words is found nowhere.
std::optional<double> relevance_score(const ModDbListEntry& entry, const EntryTexts& texts,
                                      const std::vector<std::string>& words);

// Some string of `list` equals `text` ignoring ASCII case.
bool contains_ignore_ascii_case(const std::vector<std::string>& list, std::string_view text);

// What the suggested sort adds to the filter pass.
struct SuggestionInputs {
    std::unordered_set<std::string> seeds;  // trimmed, full lower case
    std::unordered_map<std::string, SuggestionHint> scores;
};

struct BrowseInputs {
    std::span<const ModDbListEntry> catalogue;
    const BrowseTexts* texts = nullptr;                   // of `catalogue`
    const std::unordered_set<std::uint32_t>* only_ids = nullptr;  // one game version's mods
    std::unordered_set<std::string> installed;            // ASCII-lower-cased mod ids
    std::vector<std::string> favourites;                  // as stored
    const SuggestionInputs* suggestions = nullptr;        // only for the suggested sort
};

// The filter pass, the sort and the paging: the page's entries and the number that passed.
struct BrowseResult {
    std::uint32_t total = 0;
    std::vector<BrowseEntry> items;
};
BrowseResult browse_catalogue(const BrowseQuery& query, const BrowseInputs& inputs);

// The most items one query answers, whatever limit a caller sends; further items are reached
// with `offset`.
inline constexpr std::uint32_t max_page_size = 500;

// The page size: 60 for a limit of 0, else the limit up to `max_page_size`.
std::uint32_t page_size(std::uint32_t limit);

}  // namespace tovrin::moddb

namespace tovrin {

template <>
inline constexpr auto describe<moddb::BrowseSort> = desc::enumeration(
    "BrowseSort", desc::doc("The sort order of the Mod DB browser."),
    desc::value(moddb::BrowseSort::Relevance, "relevance",
                desc::doc("Best text match first (downloads with no text).")),
    desc::value(moddb::BrowseSort::Downloads, "downloads"),
    desc::value(moddb::BrowseSort::Follows, "follows"),
    desc::value(moddb::BrowseSort::Trending, "trending"),
    desc::value(moddb::BrowseSort::Comments, "comments"),
    desc::value(moddb::BrowseSort::RecentlyUpdated, "recentlyUpdated"),
    desc::value(moddb::BrowseSort::RecentlyAdded, "recentlyAdded"),
    desc::value(moddb::BrowseSort::Name, "name"),
    desc::value(moddb::BrowseSort::Suggested, "suggested",
                desc::doc("Mods the community uses with the seed mods.")));

template <>
inline constexpr auto describe<moddb::BrowseQuery> = desc::record(
    "BrowseQuery", desc::doc("What the Mod DB browser asks for."), desc::missing_fields_default,
    desc::field("text", &moddb::BrowseQuery::text),
    desc::field("tags", &moddb::BrowseQuery::tags,
                desc::doc("Category tags; a mod must have all of them.")),
    desc::field("side", &moddb::BrowseQuery::side,
                desc::doc("\"client\", \"server\" or \"both\".")),
    desc::field("sort", &moddb::BrowseQuery::sort),
    desc::field("reverse", &moddb::BrowseQuery::reverse),
    desc::field("onlyFavourites", &moddb::BrowseQuery::onlyFavourites),
    desc::field("hideInstalled", &moddb::BrowseQuery::hideInstalled),
    desc::field("offset", &moddb::BrowseQuery::offset),
    desc::field("limit", &moddb::BrowseQuery::limit,
                desc::doc("Page size; 0 means 60; at most 500 items are answered.")),
    desc::field("seedModIds", &moddb::BrowseQuery::seedModIds,
                desc::doc("For `suggested`: the mods to base suggestions on; empty = installed.")));

template <>
inline constexpr auto describe<moddb::SuggestionHint> = desc::record(
    "SuggestionHint", desc::field("score", &moddb::SuggestionHint::score),
    desc::field("together", &moddb::SuggestionHint::together,
                desc::doc("Most modlists/reporters that had it with any one seed mod.")));

template <>
inline constexpr auto describe<moddb::BrowseEntry> = desc::record(
    "BrowseEntry", desc::doc("One item of a Mod DB browser page."),
    desc::field("entry", &moddb::BrowseEntry::entry, desc::flatten),
    desc::field("installed", &moddb::BrowseEntry::installed),
    desc::field("favourite", &moddb::BrowseEntry::favourite),
    desc::field("suggestion", &moddb::BrowseEntry::suggestion));

template <>
inline constexpr auto describe<moddb::SuggestBasis> = desc::record(
    "SuggestBasis", desc::doc("What \"Suggested for you\" was based on."),
    desc::field("fromBuilder", &moddb::SuggestBasis::fromBuilder),
    desc::field("seedCount", &moddb::SuggestBasis::seedCount),
    desc::field("modlists", &moddb::SuggestBasis::modlists),
    desc::field("reporters", &moddb::SuggestBasis::reporters),
    desc::field("error", &moddb::SuggestBasis::error));

template <>
inline constexpr auto describe<moddb::BrowsePage> = desc::record(
    "BrowsePage", desc::doc("One page of the Mod DB browser."),
    desc::field("total", &moddb::BrowsePage::total),
    desc::field("items", &moddb::BrowsePage::items),
    desc::field("fetchedMs", &moddb::BrowsePage::fetchedMs,
                desc::doc("When the catalogue was downloaded.")),
    desc::field("suggestBasis", &moddb::BrowsePage::suggestBasis));

}  // namespace tovrin
