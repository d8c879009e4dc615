// The manager's own records of the Mod DB's answers: a tag or game version (NamedTag), one mod of
// the catalogue (ModDbListEntry), one screenshot, one downloadable release and everything about
// one mod (ModDbInfo). The Mod DB's JSON never reaches the page or the rest of the manager; it is
// converted into these records (records.h) and they are the only shape read afterwards.
//
// Plain values that own their strings and lists, copied freely, any thread. Declared once for
// JSON, the type registry and the page's TypeScript; members carry their JSON names. Times are
// Unix milliseconds as doubles, counts unsigned 32-bit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/describe/describe.h"

namespace tovrin::moddb {

// The defaulted comparison takes in new members by itself, but the describe record further down is
// a separate list and has to be extended by hand. This holds for each record here.
struct NamedTag {
    std::string id;
    std::string name;
    // Absent and empty text are different values, also for the comparison.
    std::optional<std::string> color;

    bool operator==(const NamedTag&) const = default;
};

struct ModDbListEntry {
    // Can hold the numeric id as text, so it need not appear in `modIds`.
    std::string modId;
    std::vector<std::string> modIds;
    // A plain count that starts at 0, unlike `assetId`, which can be absent.
    std::uint32_t numericId = 0;
    std::optional<std::uint32_t> assetId;
    std::string name;
    std::optional<std::string> summary;
    std::optional<std::string> author;
    std::optional<std::string> urlAlias;
    std::optional<std::string> side;
    std::optional<std::string> kind;
    std::optional<std::string> logoUrl;
    std::vector<std::string> tags;
    // These four counts cannot tell "none" from "not given"; the matching members of ModDbInfo are
    // optional and can.
    std::uint32_t downloads = 0;
    std::uint32_t follows = 0;
    std::uint32_t comments = 0;
    std::uint32_t trendingPoints = 0;
    // The same type and unit that date_member yields, so a date needs no conversion. A double
    // holds whole milliseconds exactly up to 2^53, far beyond present dates.
    std::optional<double> lastReleasedMs;

    // Lists compare element by element in order, so the same tags in another order make two
    // entries unequal.
    bool operator==(const ModDbListEntry&) const = default;
};

// Only `url` is not optional, so code that wants a thumbnail or a file name must handle its
// absence.
struct ModDbScreenshot {
    std::string url;
    std::optional<std::string> thumbnailUrl;
    std::optional<std::string> fileName;

    bool operator==(const ModDbScreenshot&) const = default;
};

// Holds facts about the release together with one judgement, `compatible`, which depends on the
// target game version. A release record is therefore valid for one target and has to be made again
// when the target changes.
struct ModDbRelease {
    std::string version;
    std::string downloadUrl;
    std::optional<std::string> fileName;
    std::vector<std::string> gameVersions;
    // Starts as true, so a release counts as compatible until code that knows the target says
    // otherwise.
    bool compatible = true;
    std::optional<std::string> changelog;
    std::optional<std::uint32_t> downloads;
    std::optional<double> createdMs;

    bool operator==(const ModDbRelease&) const = default;
};

// Nearly everything is optional or a list that may be empty; only `modId` and `fetchedMs` are
// plain values. Readers cannot count on a name, an author or a page being there.
struct ModDbInfo {
    std::string modId;
    std::optional<std::uint32_t> assetId;
    std::optional<std::string> name;
    std::optional<std::string> author;
    std::optional<std::string> pageUrl;
    std::optional<std::string> logoUrl;
    std::optional<std::string> side;
    std::vector<std::string> tags;
    // An absent count means that it is unknown, while 0 is a real count.
    std::optional<std::uint32_t> downloads;
    std::optional<std::uint32_t> follows;
    std::optional<std::uint32_t> comments;
    std::optional<std::uint32_t> trendingPoints;
    std::optional<double> createdMs;
    std::optional<double> lastReleasedMs;
    std::optional<std::string> homepageUrl;
    std::optional<std::string> sourceCodeUrl;
    std::optional<std::string> issueTrackerUrl;
    std::optional<std::string> wikiUrl;
    std::vector<ModDbScreenshot> screenshots;
    // The order carries meaning, because `latestCompatibleIndex` points into this list. Sorting,
    // inserting or removing releases makes that index stale unless it is worked out again.
    std::vector<ModDbRelease> releases;
    // With releases whose `compatible` flags are false, true, true, the index is 1. Position 0 is
    // valid, so test whether a value is present, not whether it is nonzero.
    std::optional<std::uint32_t> latestCompatibleIndex;
    // mod_details passes on the stamp of the stored record, so for a cached record this is the
    // time of the earlier fetch, not of the present call.
    double fetchedMs = 0;

    // Includes `fetchedMs`, so two infos with the same content from different fetches compare
    // unequal.
    bool operator==(const ModDbInfo&) const = default;
};

}  // namespace tovrin::moddb

namespace tovrin {

// A specialization must stand in a namespace that encloses the primary template, hence the switch
// from tovrin::moddb to tovrin. The string is the member's outside name and the member pointer
// ties it to the field, so renaming a field in C++ fails to compile here while the string stays as
// it was.
template <>
inline constexpr auto describe<moddb::NamedTag> = desc::record(
    "NamedTag", desc::doc("A Mod DB tag or game version."),
    desc::field("id", &moddb::NamedTag::id, desc::doc("The Mod DB's id as decimal text.")),
    desc::field("name", &moddb::NamedTag::name), desc::field("color", &moddb::NamedTag::color));

// A member left out of this list still takes part in the struct's comparison, but the described
// record does not know it.
template <>
inline constexpr auto describe<moddb::ModDbListEntry> = desc::record(
    "ModDbListEntry", desc::doc("One mod of the Mod DB catalogue."),
    desc::field("modId", &moddb::ModDbListEntry::modId,
                desc::doc("Primary string id, or the numeric id if there is none.")),
    desc::field("modIds", &moddb::ModDbListEntry::modIds, desc::doc("All string ids.")),
    desc::field("numericId", &moddb::ModDbListEntry::numericId),
    desc::field("assetId", &moddb::ModDbListEntry::assetId),
    desc::field("name", &moddb::ModDbListEntry::name),
    desc::field("summary", &moddb::ModDbListEntry::summary),
    desc::field("author", &moddb::ModDbListEntry::author),
    desc::field("urlAlias", &moddb::ModDbListEntry::urlAlias),
    desc::field("side", &moddb::ModDbListEntry::side),
    desc::field("kind", &moddb::ModDbListEntry::kind),
    desc::field("logoUrl", &moddb::ModDbListEntry::logoUrl),
    desc::field("tags", &moddb::ModDbListEntry::tags),
    desc::field("downloads", &moddb::ModDbListEntry::downloads),
    desc::field("follows", &moddb::ModDbListEntry::follows),
    desc::field("comments", &moddb::ModDbListEntry::comments),
    desc::field("trendingPoints", &moddb::ModDbListEntry::trendingPoints),
    desc::field("lastReleasedMs", &moddb::ModDbListEntry::lastReleasedMs,
                desc::doc("Newest release, Unix milliseconds.")));

// The names here repeat the C++ members exactly; changing a string changes the outside name
// without any compile error.
template <>
inline constexpr auto describe<moddb::ModDbScreenshot> = desc::record(
    "ModDbScreenshot", desc::doc("One screenshot on a mod's page."),
    desc::field("url", &moddb::ModDbScreenshot::url),
    desc::field("thumbnailUrl", &moddb::ModDbScreenshot::thumbnailUrl),
    desc::field("fileName", &moddb::ModDbScreenshot::fileName));

// `compatible` is described like the other members, so users of the record get the finished
// judgement and need not compare `gameVersions` themselves.
template <>
inline constexpr auto describe<moddb::ModDbRelease> = desc::record(
    "ModDbRelease", desc::doc("One downloadable release of a mod."),
    desc::field("version", &moddb::ModDbRelease::version),
    desc::field("downloadUrl", &moddb::ModDbRelease::downloadUrl),
    desc::field("fileName", &moddb::ModDbRelease::fileName),
    desc::field("gameVersions", &moddb::ModDbRelease::gameVersions,
                desc::doc("The game versions the author tagged the release with.")),
    desc::field("compatible", &moddb::ModDbRelease::compatible,
                desc::doc("Whether the release supports the target game version.")),
    desc::field("changelog", &moddb::ModDbRelease::changelog, desc::doc("Plain text.")),
    desc::field("downloads", &moddb::ModDbRelease::downloads),
    desc::field("createdMs", &moddb::ModDbRelease::createdMs));

// `screenshots` is the one field marked optional_key. In C++ it is still a plain list, so code
// reading the struct sees an empty list, not an absent one.
template <>
inline constexpr auto describe<moddb::ModDbInfo> = desc::record(
    "ModDbInfo", desc::doc("Everything the manager keeps about one mod of the Mod DB."),
    desc::field("modId", &moddb::ModDbInfo::modId, desc::doc("The id the mod was looked up by.")),
    desc::field("assetId", &moddb::ModDbInfo::assetId),
    desc::field("name", &moddb::ModDbInfo::name),
    desc::field("author", &moddb::ModDbInfo::author),
    desc::field("pageUrl", &moddb::ModDbInfo::pageUrl),
    desc::field("logoUrl", &moddb::ModDbInfo::logoUrl),
    desc::field("side", &moddb::ModDbInfo::side), desc::field("tags", &moddb::ModDbInfo::tags),
    desc::field("downloads", &moddb::ModDbInfo::downloads),
    desc::field("follows", &moddb::ModDbInfo::follows),
    desc::field("comments", &moddb::ModDbInfo::comments),
    desc::field("trendingPoints", &moddb::ModDbInfo::trendingPoints),
    desc::field("createdMs", &moddb::ModDbInfo::createdMs),
    desc::field("lastReleasedMs", &moddb::ModDbInfo::lastReleasedMs),
    desc::field("homepageUrl", &moddb::ModDbInfo::homepageUrl),
    desc::field("sourceCodeUrl", &moddb::ModDbInfo::sourceCodeUrl),
    desc::field("issueTrackerUrl", &moddb::ModDbInfo::issueTrackerUrl),
    desc::field("wikiUrl", &moddb::ModDbInfo::wikiUrl),
    desc::field("screenshots", &moddb::ModDbInfo::screenshots, desc::optional_key),
    desc::field("releases", &moddb::ModDbInfo::releases, desc::doc("Newest first.")),
    desc::field("latestCompatibleIndex", &moddb::ModDbInfo::latestCompatibleIndex,
                desc::doc("Position in `releases` of the newest compatible release.")),
    desc::field("fetchedMs", &moddb::ModDbInfo::fetchedMs));

}  // namespace tovrin
