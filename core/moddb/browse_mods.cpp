/*
 * Answers one browse request: it loads the catalogue, resolves an optional game version name to a
 * set of mod ids, gathers the installed and favourite marks and, for the suggested sort, the
 * community scores, then leaves filtering, sorting and paging to browse_catalogue. A failed load
 * of the catalogue, the versions or the id list ends the request with its error text, whereas
 * trouble reported by the community loader only shows up inside the page. The lower-cased texts
 * sit in one process-wide slot behind a mutex, so concurrent browses of one catalogue copy share
 * them.
 */
#include "core/moddb/browse_mods.h"

#include <mutex>

#include <fmt/format.h>

#include "core/cloud/suggest.h"
#include "core/moddb/catalogue.h"
#include "core/mods/unicode_case.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin::moddb {

namespace {

// A missing or blank version means no narrowing; " 1.20.1 " asks for "1.20.1".
std::optional<std::string> requested_game_version(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const auto trimmed = trim_white_space(*text);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

// Equal seeds collapse into one key: " Foo" and "foo" both give "foo". The score lookup drops
// blank seeds, while the set for the filter pass, which seedCount also counts, keeps them as one
// empty key.
std::unordered_set<std::string> seed_keys(const std::vector<std::string>& seeds, bool keep_empty) {
    std::unordered_set<std::string> keys;
    for (const auto& seed : seeds) {
        auto key = mods::lower_case_full(trim_white_space(seed));
        if (!key.empty() || keep_empty) keys.insert(std::move(key));
    }
    return keys;
}

}  // namespace

std::shared_ptr<const BrowseTexts> browse_texts_for(const CatalogueList& catalogue) {
    // One copy is browsed at a time in practice; the texts of the last one are kept while that
    // copy lives.
    static std::mutex mutex;
    static std::weak_ptr<const std::vector<ModDbListEntry>> made_for;
    static std::shared_ptr<const BrowseTexts> texts;
    std::lock_guard lock(mutex);
    // The weak pointer leaves the catalogue free to die. Once it has, lock() gives null, so a new
    // copy allocated at the same address is not mistaken for the old one.
    if (texts && made_for.lock() == catalogue) return texts;
    texts = make_browse_texts(*catalogue);
    made_for = catalogue;
    return texts;
}

Result<BrowsePage, std::string> browse_mods(ModDbClient& client, const BrowseArguments& arguments,
                                            const BrowseSources& sources) {
    auto catalogue = load_catalogue(client, arguments.refresh);
    if (!catalogue) return Err{catalogue.error().message()};

    ModIdSet only_ids;
    if (const auto wanted = requested_game_version(arguments.gameVersion)) {
        auto versions = load_game_versions(client, false);
        if (!versions) return Err{versions.error().message()};
        const NamedTag* found = nullptr;
        for (const auto& version : versions->versions) {
            if (version.name == *wanted) {
                found = &version;
                break;
            }
        }
        if (found == nullptr) return Err{fmt::format("Unknown game version {}.", *wanted)};
        auto ids = mods_of_game_version(client, found->id, arguments.refresh);
        if (!ids) return Err{ids.error().message()};
        only_ids = std::move(ids).value();
    }

    // BrowseInputs holds only a span and raw pointers to these, so catalogue, texts and only_ids
    // must stay alive until browse_catalogue returns.
    const auto texts = browse_texts_for(catalogue->entries);
    BrowseInputs inputs;
    inputs.catalogue = *catalogue->entries;
    inputs.texts = texts.get();
    inputs.only_ids = only_ids.get();
    for (const auto& id : sources.installed_mod_ids) inputs.installed.insert(ascii_lowercase(id));
    inputs.favourites = sources.favourites;

    BrowsePage page;
    SuggestionInputs suggestions;
    const auto& query = arguments.query;
    if (query.sort == BrowseSort::Suggested) {
        const bool from_builder = !query.seedModIds.empty();
        const auto& seeds = from_builder ? query.seedModIds : sources.installed_mod_ids;
        const auto load = sources.load_vote_signals ? sources.load_vote_signals()
                                                    : cloud::empty_vote_signals();
        static const cloud::VoteSignals no_signals;
        const auto& index = load.data ? load.data->index : no_signals.index;
        for (auto& [key, score] : cloud::suggestion_scores(index, seed_keys(seeds, false)))
            suggestions.scores.emplace(key, SuggestionHint{score.score, score.together});
        suggestions.seeds = seed_keys(seeds, true);
        SuggestBasis basis;
        basis.fromBuilder = from_builder;
        basis.seedCount = static_cast<std::uint32_t>(suggestions.seeds.size());
        basis.modlists = index.modlists;
        basis.reporters = index.reporters;
        // The loader's own error wins over the note about an empty index; either way the page is
        // still answered.
        if (load.error)
            basis.error = load.error;
        else if (index.sets.empty())
            basis.error = "No community modlists yet.";
        page.suggestBasis = std::move(basis);
        inputs.suggestions = &suggestions;
    }

    auto result = browse_catalogue(query, inputs);
    page.total = result.total;
    page.items = std::move(result.items);
    page.fetchedMs = catalogue->fetchedMs;
    return page;
}

}  // namespace tovrin::moddb
