// The choices of the Mod DB browser's filters: every category tag of the catalogue with its
// number of uses, and the stable game versions the Mod DB knows, newest first. Blocking; any
// thread; reads the shared catalogue without copying it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/describe/describe.h"
#include "core/moddb/client.h"
#include "core/moddb/model.h"
#include "core/result.h"

namespace tovrin::moddb {

struct TagCount {
    std::string name;
    std::uint32_t count = 0;

    bool operator==(const TagCount&) const = default;
};

struct BrowseFacets {
    std::vector<TagCount> tags;
    std::vector<std::string> gameVersions;
};

// Tags grouped by their full lower-case form under their first spelling, most used first, equal
// counts by name in byte order. An empty tag is no tag.
std::vector<TagCount> count_tags(const std::vector<ModDbListEntry>& catalogue);

// The names without "-" (no release candidates or pre-releases) and without the Mod DB's "0.0.0"
// (no game version), newest first; names of equal rank keep the list's order.
std::vector<std::string> stable_game_versions(const std::vector<NamedTag>& versions);

// The facets, or the catalogue's error text. Game versions that cannot be had give an empty list.
Result<BrowseFacets, std::string> browse_facets(ModDbClient& client);

}  // namespace tovrin::moddb

namespace tovrin {

template <>
inline constexpr auto describe<moddb::TagCount> = desc::record(
    "TagCount", desc::doc("A category tag and how often the catalogue uses it."),
    desc::field("name", &moddb::TagCount::name), desc::field("count", &moddb::TagCount::count));

template <>
inline constexpr auto describe<moddb::BrowseFacets> = desc::record(
    "BrowseFacets", desc::doc("The choices of the Mod DB browser's filters."),
    desc::field("tags", &moddb::BrowseFacets::tags, desc::doc("Most used first.")),
    desc::field("gameVersions", &moddb::BrowseFacets::gameVersions,
                desc::doc("Stable game versions, newest first.")));

}  // namespace tovrin
