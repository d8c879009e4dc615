/*
 * Turns one mod's Mod DB record into the small summary that the installed-mods list shows.
 * summarize_installed copies the plain fields, then asks offered_release for a release worth
 * offering and installed_release for the one the player has. The two lookups don't depend on each
 * other, so an offer and an incompatibility mark can appear together. The release pointers handed
 * around here point into info.releases, so they hold only while that ModDbInfo lives unchanged.
 */
#include "core/moddb/update_offer.h"

#include <fmt/format.h>

#include "core/moddb/compatibility.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"
#include "core/version.h"

namespace tovrin::moddb {

namespace {

bool has_digit(std::string_view text) {
    for (char c : text)
        if (c >= '0' && c <= '9') return true;
    return false;
}

const ModDbRelease* candidate_release(const ModDbInfo& info) {
    // The index is checked against the list size, so one that is out of range falls through to the
    // next rule instead of reading past the end.
    if (info.latestCompatibleIndex && *info.latestCompatibleIndex < info.releases.size())
        return &info.releases[*info.latestCompatibleIndex];
    if (!info.releases.empty() && info.releases.front().gameVersions.empty())
        return &info.releases.front();
    return nullptr;
}

bool is_newer(const ModDbRelease& candidate, const std::optional<std::string>& installed) {
    // With nothing to compare against, a digit is enough: "1.2.0" counts as newer, "latest" does
    // not.
    if (!installed) return has_digit(candidate.version);
    return version_differs(candidate.version, *installed);
}

const ModDbRelease* installed_release(const ModDbInfo& info,
                                      const std::optional<std::string>& installed) {
    if (!installed || is_blank(*installed)) return nullptr;
    // The whole list is searched for the same text first, so an exact match further down wins over
    // an earlier release that only normalises alike.
    for (const auto& release : info.releases)
        if (eq_trimmed_ignore_case(release.version, *installed)) return &release;
    const auto normal = normalize_version(*installed);
    // Without this return, a release whose own version has no normal form would equal the empty
    // value and pass for the installed one.
    if (!normal) return nullptr;
    for (const auto& release : info.releases)
        if (normalize_version(release.version) == normal) return &release;
    return nullptr;
}

}  // namespace

bool eq_trimmed_ignore_case(std::string_view a, std::string_view b) {
    return equals_ignoring_ascii_case(trim_white_space(a), trim_white_space(b));
}

const ModDbRelease* offered_release(const ModDbInfo& info,
                                    const std::optional<std::string>& installed_version) {
    const ModDbRelease* candidate = candidate_release(info);
    return candidate && is_newer(*candidate, installed_version) ? candidate : nullptr;
}

ModDbSummary summarize_installed(const ModDbInfo& info,
                                 const std::optional<std::string>& installed_version,
                                 const std::optional<std::string>& target, bool exact,
                                 const std::optional<std::string>& skipped_version,
                                 bool excluded) {
    ModDbSummary summary;
    summary.modId = info.modId;
    summary.assetId = info.assetId;
    summary.pageUrl = info.pageUrl;
    summary.logoUrl = info.logoUrl;
    summary.tags = info.tags;
    summary.downloads = info.downloads;
    summary.side = info.side;
    if (!info.releases.empty()) summary.latestVersion = info.releases.front().version;
    if (info.latestCompatibleIndex && *info.latestCompatibleIndex < info.releases.size())
        summary.latestCompatibleVersion = info.releases[*info.latestCompatibleIndex].version;
    summary.releaseCount = static_cast<std::uint32_t>(info.releases.size());
    summary.fetchedMs = info.fetchedMs;
    summary.excludedFromBulkUpdate = excluded;

    if (const ModDbRelease* offered = offered_release(info, installed_version)) {
        // A skip covers one version only: with "1.3.0" skipped, a later candidate "1.4.0" is
        // offered again. Either skippedVersion or update is set, never both.
        if (skipped_version && eq_trimmed_ignore_case(*skipped_version, offered->version)) {
            summary.skippedVersion = offered->version;
        } else {
            summary.update = UpdateOffer{
                offered->version, offered->compatible,
                offered->compatible
                    ? fmt::format("Update available: {}", offered->version)
                    : fmt::format("Update available: {} (may not work with your game version)",
                                  offered->version)};
        }
    }
    if (const ModDbRelease* installed = installed_release(info, installed_version)) {
        summary.installedReleaseGameVersions = installed->gameVersions;
        // Needs both a target and game-version tags on the release; when either is missing nothing
        // can be judged and the mark stays false.
        summary.installedMayBeIncompatible =
            target && !installed->gameVersions.empty() &&
            !release_supports_version(installed->gameVersions, target, exact);
    }
    return summary;
}

}  // namespace tovrin::moddb
