/*
 * Derives the browser's filter choices from the catalogue and the list of game versions. The
 * catalogue is required and its failure ends the call, while a failed version list only leaves
 * that choice empty.
 */
#include "core/moddb/facets.h"

#include <algorithm>
#include <unordered_map>

#include "core/moddb/catalogue.h"
#include "core/moddb/compatibility.h"
#include "core/moddb/version_order.h"
#include "core/mods/unicode_case.h"

namespace tovrin::moddb {

std::vector<TagCount> count_tags(const std::vector<ModDbListEntry>& catalogue) {
    std::vector<TagCount> tags;
    std::unordered_map<std::string, std::size_t> positions;
    for (const auto& entry : catalogue) {
        for (const auto& tag : entry.tags) {
            if (tag.empty()) continue;
            // The map gives each lower-case form its index in `tags`; the size read here is the
            // index the new element gets on the next line. Tags "Magic", "food", "magic" end as
            // Magic 2, food 1.
            const auto [at, inserted] = positions.emplace(mods::lower_case_full(tag), tags.size());
            if (inserted) tags.push_back(TagCount{tag, 0});
            ++tags[at->second].count;
        }
    }
    // Sorting moves the elements and makes the stored indices stale, so it must wait until
    // counting is done.
    std::stable_sort(tags.begin(), tags.end(), [](const TagCount& a, const TagCount& b) {
        return a.count != b.count ? a.count > b.count : a.name < b.name;
    });
    return tags;
}

std::vector<std::string> stable_game_versions(const std::vector<NamedTag>& versions) {
    std::vector<std::string> names;
    for (const auto& version : versions)
        if (version.name.find('-') == std::string::npos && version.name != untagged_game_version)
            names.push_back(version.name);
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // A negative result places `a` first, as the newer name.
        return compare_newest_first(a, b) < 0;
    });
    return names;
}

Result<BrowseFacets, std::string> browse_facets(ModDbClient& client) {
    auto catalogue = load_catalogue(client, false);
    if (!catalogue) return Err{catalogue.error().message()};
    BrowseFacets facets;
    facets.tags = count_tags(*catalogue->entries);
    if (auto versions = load_game_versions(client, false))
        facets.gameVersions = stable_game_versions(versions->versions);
    return facets;
}

}  // namespace tovrin::moddb
