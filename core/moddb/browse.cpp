/*
 * Searches, filters, sorts and pages a mod catalogue held in memory. make_browse_texts prepares
 * lower-cased texts in parallel blocks, and browse_catalogue reads them by catalogue index, so
 * both need the same catalogue in the same order. A query is split into lower-cased words, each
 * entry is filtered and scored against them, and only the part up to the end of the requested page
 * is sorted. The prepared texts point into the catalogue's own strings wherever lower-casing
 * changed nothing, so the catalogue must outlive them and stay unmodified.
 */
#include "core/moddb/browse.h"

#include <algorithm>
#include <cmath>

#include <tbb/parallel_for.h>

#include "core/mods/unicode_case.h"
#include "core/text/ascii.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"

namespace tovrin::moddb {

namespace {

// Appends the byte offsets where the words of `text` (split at Unicode white space) begin.
void add_word_starts(std::string_view text, std::vector<std::uint32_t>& starts) {
    bool in_word = false;
    for (std::size_t pos = 0; pos < text.size();) {
        // next_code_point advances pos, so the start of the character is kept first. "big  trees"
        // gives the offsets 0 and 5; the second space starts nothing.
        const std::size_t at = pos;
        const bool space = is_white_space(next_code_point(text, pos));
        if (!space && !in_word) starts.push_back(static_cast<std::uint32_t>(at));
        in_word = !space;
    }
}

bool contains(std::string_view haystack, std::string_view needle) {
    return haystack.find(needle) != std::string_view::npos;
}

bool any_contains(std::span<const std::string_view> list, std::string_view word) {
    for (const auto& item : list)
        if (contains(item, word)) return true;
    return false;
}

// A word of the name starts with `word`.
bool name_word_starts_with(const EntryTexts& texts, std::string_view word) {
    for (const auto start : texts.name_word_starts)
        if (texts.name.substr(start, word.size()) == word) return true;
    return false;
}

// The tests run from the strongest match to the weakest and the first hit decides, so a word
// counts once, at its best place. For the name "better trees", "trees" gives 60 and "ees" gives
// 40; 0 means the word occurs nowhere. Both sides must already be lower-cased.
int word_points(const EntryTexts& texts, std::string_view word) {
    if (texts.name == word ||
        std::find(texts.mod_ids.begin(), texts.mod_ids.end(), word) != texts.mod_ids.end())
        return 100;
    if (texts.name.starts_with(word) || name_word_starts_with(texts, word)) return 60;
    if (contains(texts.name, word)) return 40;
    if (any_contains(texts.mod_ids, word)) return 40;
    if (contains(texts.author, word)) return 25;
    if (any_contains(texts.tags, word)) return 15;
    if (contains(texts.summary, word)) return 10;
    return 0;
}

// One entry that passed the filters. The pointers refer to the caller's catalogue and texts, so an
// item must not outlive the browse call; the entry pointer also serves as the catalogue position
// when sort keys tie.
struct SortItem {
    double score = 0;
    const ModDbListEntry* entry = nullptr;
    const EntryTexts* texts = nullptr;
    bool installed = false;
    bool favourite = false;
    std::optional<SuggestionHint> suggestion;
};

// Every wanted tag must be present; one missing tag rejects the entry.
bool all_tags_present(const ModDbListEntry& entry, const std::vector<std::string>& wanted) {
    for (const auto& tag : wanted)
        if (!contains_ignore_ascii_case(entry.tags, tag)) return false;
    return true;
}

// The ids are lower-cased before the lookup but the set is not, so the set must hold ASCII
// lower-case ids.
bool is_installed(const ModDbListEntry& entry, const std::unordered_set<std::string>& installed) {
    if (installed.empty()) return false;
    for (const auto& id : entry.modIds)
        if (installed.count(ascii_lowercase(id)) != 0) return true;
    return false;
}

// A favourite may name the entry by its modId or by one of its modIds.
bool is_favourite(const ModDbListEntry& entry, const std::vector<std::string>& favourites) {
    if (favourites.empty()) return false;
    if (contains_ignore_ascii_case(favourites, entry.modId)) return true;
    for (const auto& id : entry.modIds)
        if (contains_ignore_ascii_case(favourites, id)) return true;
    return false;
}

// Step 7 of the filter: the entry's suggestion, or nothing when it is a seed or has none.
std::optional<SuggestionHint> suggestion_for(const ModDbListEntry& entry,
                                             const SuggestionInputs& inputs) {
    std::vector<std::string> keys;
    keys.push_back(mods::lower_case_full(entry.modId));
    for (const auto& id : entry.modIds) keys.push_back(mods::lower_case_full(id));
    // All keys are checked against the seeds before any score is read, so one seed id rules out
    // the whole entry.
    for (const auto& key : keys)
        if (inputs.seeds.count(key) != 0) return std::nullopt;
    std::optional<SuggestionHint> hint;
    for (const auto& key : keys) {
        const auto found = inputs.scores.find(key);
        if (found == inputs.scores.end()) continue;
        // The best score wins, and on a tie the later key does: scores 3, 5 and 5 give the third
        // key's hint.
        if (!hint || found->second.score >= hint->score) hint = found->second;
    }
    return hint;
}

// The key by which larger values come first in the default direction.
double numeric_key(const SortItem& item, BrowseSort sort, bool has_words) {
    const auto& e = *item.entry;
    switch (sort) {
        case BrowseSort::Relevance:
            // Without search words every score is 0, so relevance falls back to the download
            // count.
            return has_words ? item.score : static_cast<double>(e.downloads);
        case BrowseSort::Downloads:
            return e.downloads;
        case BrowseSort::Follows:
            return e.follows;
        case BrowseSort::Trending:
            return e.trendingPoints;
        case BrowseSort::Comments:
            return e.comments;
        case BrowseSort::RecentlyUpdated:
            // An entry without a release date counts as time 0 and so sorts behind those with a
            // later one.
            return e.lastReleasedMs.value_or(0.0);
        case BrowseSort::RecentlyAdded:
            return e.numericId;
        case BrowseSort::Suggested:
            return item.suggestion ? item.suggestion->score : 0.0;
        // Names are compared as text in before, which does not ask for a number in that case.
        case BrowseSort::Name:
            return 0;
    }
    return 0;
}

// IEEE total order for the finite and infinite values (NaN after everything).
bool less_total(double a, double b) {
    // Two NaN values count as equal and a NaN is greater than any number. With a plain < a NaN
    // would tie with everything, and the sort needs a consistent order.
    if (std::isnan(a) || std::isnan(b)) return !std::isnan(a) && std::isnan(b);
    return a < b;
}

// Whether `a` comes before `b` in the default direction of the sort.
bool before(const SortItem& a, const SortItem& b, BrowseSort sort, bool has_words) {
    if (sort == BrowseSort::Name) return a.texts->name < b.texts->name;
    const double ka = numeric_key(a, sort, has_words);
    const double kb = numeric_key(b, sort, has_words);
    if (less_total(kb, ka)) return true;
    if (less_total(ka, kb)) return false;
    // Equal suggestion scores fall back to the name. This is part of the direction, so a reversed
    // sort also reverses these names, unlike ties that fall back to the catalogue position.
    return sort == BrowseSort::Suggested && a.texts->name < b.texts->name;
}

}  // namespace

namespace {

// Fills the texts of a share of the catalogue into one block, whose storage is reserved up front
// for the most the texts can take (full lower-casing at most triples the bytes: an invalid byte
// becomes U+FFFD), so no view into it moves while it is filled.
class BlockFiller {
public:
    BlockFiller(std::span<const ModDbListEntry> entries, TextBlock& block) : block_(block) {
        std::size_t bytes = 0;
        std::size_t list_items = 0;
        std::size_t name_bytes = 0;
        for (const auto& entry : entries) {
            name_bytes += entry.name.size();
            bytes += entry.name.size() + (entry.author ? entry.author->size() : 0) +
                     (entry.summary ? entry.summary->size() : 0);
            for (const auto& id : entry.modIds) bytes += id.size();
            for (const auto& tag : entry.tags) bytes += tag.size();
            list_items += entry.modIds.size() + entry.tags.size();
        }
        block_.lowered.reserve(3 * bytes);
        block_.lists.reserve(list_items);
        // A name has at most one word start per byte, and lower-casing can triple its bytes.
        // Growing past the reserve would move the storage under the spans already handed out.
        block_.word_starts.reserve(3 * name_bytes);
    }

    // Relies on the constructor having counted this entry; texts for any other entry could outgrow
    // the reserved storage.
    EntryTexts texts_of(const ModDbListEntry& entry) {
        EntryTexts t;
        t.name = lowered(entry.name);
        const std::size_t words = block_.word_starts.size();
        add_word_starts(t.name, block_.word_starts);
        // The span runs from the old end to the current one, so it must be taken before the next
        // entry adds its starts.
        t.name_word_starts = std::span(block_.word_starts).subspan(words);
        if (entry.author) t.author = lowered(*entry.author);
        if (entry.summary) t.summary = lowered(*entry.summary);
        t.mod_ids = list(entry.modIds);
        t.tags = list(entry.tags);
        return t;
    }

private:
    std::string_view lowered(const std::string& text) {
        const std::string lower = mods::lower_case_full(text);
        // An unchanged text is not copied: the view points at the catalogue's own string, which is
        // why the parameter must be a reference to that string and not a temporary.
        if (lower == text) return text;
        const std::size_t at = block_.lowered.size();
        block_.lowered += lower;
        return std::string_view(block_.lowered).substr(at);
    }

    std::span<const std::string_view> list(const std::vector<std::string>& items) {
        const std::size_t at = block_.lists.size();
        // lowered adds to the text storage only, so the items of one list stay next to each other
        // and form one span.
        for (const auto& item : items) block_.lists.push_back(lowered(item));
        return std::span(block_.lists).subspan(at);
    }

    TextBlock& block_;
};

constexpr std::size_t entries_per_block = 2048;

}  // namespace

std::shared_ptr<const BrowseTexts> make_browse_texts(std::span<const ModDbListEntry> catalogue) {
    auto texts = std::make_shared<BrowseTexts>();
    texts->entries.resize(catalogue.size());
    // Rounds up: 5000 entries give 3 blocks, the last one starting at 4096 with 904 entries. An
    // empty catalogue gives none.
    texts->blocks.resize((catalogue.size() + entries_per_block - 1) / entries_per_block);
    // Both vectors have their final size before the loop, and each task writes only its own block
    // and its own range of entries, so no lock is needed.
    tbb::parallel_for(std::size_t{0}, texts->blocks.size(), [&](std::size_t b) {
        const std::size_t first = b * entries_per_block;
        const auto share = catalogue.subspan(first, std::min(entries_per_block, catalogue.size() - first));
        BlockFiller filler(share, texts->blocks[b]);
        for (std::size_t i = 0; i < share.size(); ++i)
            texts->entries[first + i] = filler.texts_of(share[i]);
    });
    return texts;
}

// Uses the same splitting and the same lower-casing as the prepared texts, so that words and texts
// can be compared byte by byte. Blank text gives no words.
std::vector<std::string> query_words(std::string_view text) {
    const std::string valid = valid_utf8(text);
    // A view into valid, which therefore has to stay alive until the words are copied out.
    const std::string_view source = valid;
    std::vector<std::string> words;
    std::optional<std::size_t> start;
    for (std::size_t pos = 0; pos < source.size();) {
        const std::size_t at = pos;
        if (!is_white_space(next_code_point(source, pos))) {
            if (!start) start = at;
        } else if (start) {
            words.push_back(mods::lower_case_full(source.substr(*start, at - *start)));
            start.reset();
        }
    }
    // The last word has no white space after it to close it in the loop.
    if (start) words.push_back(mods::lower_case_full(source.substr(*start)));
    return words;
}

// Every word must match somewhere, otherwise the entry is left out. The logarithm keeps downloads
// a small bonus: two words worth 60 and 40 with 999 downloads give 100 + 3 = 103. Without words
// every entry passes with 0.
std::optional<double> relevance_score(const ModDbListEntry& entry, const EntryTexts& texts,
                                      const std::vector<std::string>& words) {
    if (words.empty()) return 0.0;
    double score = 0;
    for (const auto& word : words) {
        const int points = word_points(texts, word);
        if (points == 0) return std::nullopt;
        score += points;
    }
    return score + std::log10(static_cast<double>(entry.downloads) + 1.0);
}

bool contains_ignore_ascii_case(const std::vector<std::string>& list, std::string_view text) {
    for (const auto& item : list)
        if (equals_ignoring_ascii_case(item, text)) return true;
    return false;
}

// A limit of 0 means the default of 60; larger requests are cut to max_page_size.
std::uint32_t page_size(std::uint32_t limit) { return limit == 0 ? 60 : std::min(limit, max_page_size); }

BrowseResult browse_catalogue(const BrowseQuery& query, const BrowseInputs& inputs) {
    const auto words = query_words(query.text);
    const bool has_side = query.side && !query.side->empty();
    // Sorting by suggestion without suggestion data gives an empty result, since the loop then
    // skips every entry.
    const bool suggested = query.sort == BrowseSort::Suggested && inputs.suggestions != nullptr;
    std::vector<SortItem> items;
    for (std::size_t i = 0; i < inputs.catalogue.size(); ++i) {
        const auto& entry = inputs.catalogue[i];
        if (inputs.only_ids != nullptr && inputs.only_ids->count(entry.numericId) == 0) continue;
        if (!query.tags.empty() && !all_tags_present(entry, query.tags)) continue;
        if (has_side && !(entry.side && equals_ignoring_ascii_case(*entry.side, *query.side)))
            continue;
        // The texts are matched by position alone, so texts built from another catalogue would
        // describe the wrong entries.
        const auto& texts = inputs.texts->entries[i];
        const auto score = relevance_score(entry, texts, words);
        if (!score) continue;
        SortItem item;
        item.score = *score;
        item.entry = &entry;
        item.texts = &texts;
        item.installed = is_installed(entry, inputs.installed);
        item.favourite = is_favourite(entry, inputs.favourites);
        if (query.onlyFavourites && !item.favourite) continue;
        if (query.hideInstalled && item.installed) continue;
        if (query.sort == BrowseSort::Suggested) {
            if (!suggested) continue;
            item.suggestion = suggestion_for(entry, *inputs.suggestions);
            if (!item.suggestion) continue;
        }
        items.push_back(std::move(item));
    }

    // Only the items up to the end of the page need their places: a partial sort whose ties fall
    // back to the catalogue position gives exactly the order of a stable sort of them all.
    const bool has_words = !words.empty();
    // Both ends are clamped to the matches: with 130 matches, offset 120 and limit 60 the page is
    // 120 to 130. An offset past the end gives an empty page.
    const std::size_t first = std::min<std::size_t>(query.offset, items.size());
    const std::size_t last = std::min<std::size_t>(first + page_size(query.limit), items.size());
    std::partial_sort(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(last), items.end(),
                      [&](const SortItem& a, const SortItem& b) {
                          // Reversing swaps the arguments instead of negating the result, because
                          // a negated comparison would call equal items smaller than each other
                          // and break the sort.
                          const bool a_first = query.reverse ? before(b, a, query.sort, has_words)
                                                             : before(a, b, query.sort, has_words);
                          if (a_first) return true;
                          const bool b_first = query.reverse ? before(a, b, query.sort, has_words)
                                                             : before(b, a, query.sort, has_words);
                          // Entries lie next to each other in the catalogue, so comparing their
                          // addresses compares their positions. Ties keep catalogue order in both
                          // directions.
                          return !b_first && a.entry < b.entry;
                      });

    BrowseResult result;
    // Counts all matches, not just the page, so a caller can work out how many pages there are.
    result.total = static_cast<std::uint32_t>(items.size());
    result.items.reserve(last - first);
    for (std::size_t i = first; i < last; ++i)
        result.items.push_back(BrowseEntry{*items[i].entry, items[i].installed,
                                           items[i].favourite, items[i].suggestion});
    return result;
}

}  // namespace tovrin::moddb
