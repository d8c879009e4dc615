// What the installed-mods list shows of the Mod DB per installed mod: the newest and the newest
// compatible version, the update offer with its words, the installed release's game versions and
// the player's skip and exclusion choices (ModDbSummary), made from one ModDbInfo by
// summarize_installed. Pure functions over plain values; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/describe/describe.h"
#include "core/moddb/model.h"

namespace tovrin::moddb {

struct UpdateOffer {
    std::string version;
    bool compatible = false;
    std::string message;

    bool operator==(const UpdateOffer&) const = default;
};

struct ModDbSummary {
    std::string modId;
    std::optional<std::uint32_t> assetId;
    std::optional<std::string> pageUrl;
    std::optional<std::string> logoUrl;
    std::vector<std::string> tags;
    std::optional<std::uint32_t> downloads;
    std::optional<std::string> side;
    std::optional<std::string> latestVersion;
    std::optional<std::string> latestCompatibleVersion;
    std::vector<std::string> installedReleaseGameVersions;
    bool installedMayBeIncompatible = false;
    std::optional<UpdateOffer> update;
    std::optional<std::string> skippedVersion;
    bool excludedFromBulkUpdate = false;
    std::uint32_t releaseCount = 0;
    double fetchedMs = 0;

    bool operator==(const ModDbSummary&) const = default;
};

// Both texts, trimmed of white space, equal ignoring ASCII letter case.
bool eq_trimmed_ignore_case(std::string_view a, std::string_view b);

// The summary of `info` for an installed copy at `installed_version`. The candidate is the newest
// compatible release, else the newest release when it carries no game-version tags; it is offered
// when newer than the installed version, unless it is the version the player skipped.
ModDbSummary summarize_installed(const ModDbInfo& info,
                                 const std::optional<std::string>& installed_version,
                                 const std::optional<std::string>& target, bool exact,
                                 const std::optional<std::string>& skipped_version,
                                 bool excluded);

// The release summarize_installed would offer, or none.
const ModDbRelease* offered_release(const ModDbInfo& info,
                                    const std::optional<std::string>& installed_version);

}  // namespace tovrin::moddb

namespace tovrin {

template <>
inline constexpr auto describe<moddb::UpdateOffer> = desc::record(
    "UpdateOffer", desc::doc("An update the Mod DB offers for an installed mod."),
    desc::field("version", &moddb::UpdateOffer::version),
    desc::field("compatible", &moddb::UpdateOffer::compatible,
                desc::doc("Whether the offered release supports the target game version.")),
    desc::field("message", &moddb::UpdateOffer::message, desc::doc("The text the page shows.")));

template <>
inline constexpr auto describe<moddb::ModDbSummary> = desc::record(
    "ModDbSummary", desc::doc("What the installed-mods list needs per mod (small, no changelogs)."),
    desc::field("modId", &moddb::ModDbSummary::modId),
    desc::field("assetId", &moddb::ModDbSummary::assetId),
    desc::field("pageUrl", &moddb::ModDbSummary::pageUrl),
    desc::field("logoUrl", &moddb::ModDbSummary::logoUrl),
    desc::field("tags", &moddb::ModDbSummary::tags),
    desc::field("downloads", &moddb::ModDbSummary::downloads),
    desc::field("side", &moddb::ModDbSummary::side),
    desc::field("latestVersion", &moddb::ModDbSummary::latestVersion),
    desc::field("latestCompatibleVersion", &moddb::ModDbSummary::latestCompatibleVersion),
    desc::field("installedReleaseGameVersions",
                &moddb::ModDbSummary::installedReleaseGameVersions,
                desc::doc("Game versions the installed release was tagged with.")),
    desc::field("installedMayBeIncompatible", &moddb::ModDbSummary::installedMayBeIncompatible,
                desc::doc("The installed release does not list the target game version.")),
    desc::field("update", &moddb::ModDbSummary::update),
    desc::field("skippedVersion", &moddb::ModDbSummary::skippedVersion,
                desc::doc("Set when the offered release is the version the player skipped.")),
    desc::field("excludedFromBulkUpdate", &moddb::ModDbSummary::excludedFromBulkUpdate),
    desc::field("releaseCount", &moddb::ModDbSummary::releaseCount),
    desc::field("fetchedMs", &moddb::ModDbSummary::fetchedMs,
                desc::doc("When the Mod DB data was downloaded (Unix milliseconds).")));

}  // namespace tovrin
