/*
 * Converts JSON objects from Mod DB replies into typed records, with one reader for each kind of
 * object. The readers pull members through shared helpers and link builders, and those with a
 * required member return nothing when it is absent. read_mod_info joins them for a single mod: it
 * runs read_screenshot and read_release over the reply's arrays, keeps what they return, and then
 * picks the first compatible release. Nothing is remembered between calls.
 */
#include "core/moddb/records.h"

#include <fmt/format.h>

#include "core/moddb/compatibility.h"
#include "core/moddb/html_text.h"
#include "core/moddb/member_rules.h"

namespace tovrin::moddb {

namespace {

// The fallback key is consulted only when the first gives no text, so the first wins when both are
// present.
std::optional<std::string> first_text(json::Value object, std::string_view key,
                                      std::string_view fallback_key) {
    auto text = text_member(object, key);
    return text ? text : text_member(object, fallback_key);
}

// The logo member's link. A value ending in "/" names a folder (the older replies' form of "no
// logo", such as files/asset/3357/): no logo.
std::optional<std::string> logo_link(json::Value object, std::string_view fallback_key,
                                     std::string_view base) {
    const auto text = first_text(object, "logofiledb", fallback_key);
    // back() needs non-empty text; this relies on a blank member counting as absent.
    if (!text || text->back() == '/') return std::nullopt;
    return site_link(*text, base);
}

// An id of 0 means no id. Dropping it here keeps page_link from building a "/show/mod/0" address.
std::optional<std::uint32_t> nonzero(std::optional<std::uint32_t> value) {
    return value && *value != 0 ? value : std::nullopt;
}

// The alias wins over the asset id: alias "mymod" gives base + "/mymod", while asset 42 without an
// alias gives base + "/show/mod/42". With neither there is no page link.
std::optional<std::string> page_link(json::Value mod, std::optional<std::uint32_t> asset,
                                     std::string_view base) {
    if (const auto alias = text_member(mod, "urlalias")) return fmt::format("{}/{}", base, *alias);
    if (asset) return fmt::format("{}/show/mod/{}", base, *asset);
    return std::nullopt;
}

}  // namespace

std::optional<NamedTag> read_game_version(json::Value item) {
    auto id = text_member(item, "tagid");
    auto name = text_member(item, "name");
    // Both members are checked before either is moved from; the colour may be absent.
    if (!id || !name) return std::nullopt;
    return NamedTag{std::move(*id), std::move(*name), text_member(item, "color")};
}

std::optional<ModDbListEntry> read_list_entry(json::Value item, std::string_view base) {
    if (!integer_member(item, "modid")) return std::nullopt;
    ModDbListEntry entry;
    // The check above accepts an integer that count_member may give nothing for; the id is then 0
    // and the entry is still kept.
    entry.numericId = count_member(item, "modid").value_or(0);
    entry.modIds = text_list_member(item, "modidstrs");
    // The first text id is the main one. Without any, the number stands in, so modid 17 with no
    // modidstrs gives modId "17"; a missing name falls back the same way.
    entry.modId = entry.modIds.empty() ? std::to_string(entry.numericId) : entry.modIds.front();
    entry.assetId = nonzero(count_member(item, "assetid"));
    entry.name = text_member(item, "name").value_or(std::to_string(entry.numericId));
    if (const auto summary = text_member(item, "summary"))
        entry.summary = decode_html_entities(*summary);
    entry.author = text_member(item, "author");
    entry.urlAlias = text_member(item, "urlalias");
    entry.side = text_member(item, "side");
    entry.kind = text_member(item, "type");
    entry.logoUrl = logo_link(item, "logo", base);
    entry.tags = text_list_member(item, "tags");
    // In a list entry a missing count becomes 0, whereas read_mod_info leaves it absent.
    entry.downloads = count_member(item, "downloads").value_or(0);
    entry.follows = count_member(item, "follows").value_or(0);
    entry.comments = count_member(item, "comments").value_or(0);
    entry.trendingPoints = count_member(item, "trendingpoints").value_or(0);
    entry.lastReleasedMs = date_member(item, "lastreleased");
    return entry;
}

// Only the main file's link is resolved against base; the thumbnail and file name may be absent
// without losing the screenshot.
std::optional<ModDbScreenshot> read_screenshot(json::Value item, std::string_view base) {
    auto url = site_link_member(item, "mainfile", base);
    if (!url) return std::nullopt;
    return ModDbScreenshot{std::move(*url), link_member(item, "thumbnailfilename"),
                           text_member(item, "filename")};
}

std::optional<ModDbRelease> read_release(json::Value item,
                                         const std::optional<std::string>& target, bool exact,
                                         std::string_view base) {
    auto version = first_text(item, "modversion", "version");
    auto url = site_link_member(item, "mainfile", base);
    if (!version || !url) return std::nullopt;
    ModDbRelease release;
    release.version = std::move(*version);
    release.downloadUrl = std::move(*url);
    release.fileName = text_member(item, "filename");
    release.gameVersions = release_game_versions(text_list_member(item, "tags"));
    // Uses the game versions derived from the tags just above, so gameVersions must be filled
    // first.
    release.compatible = release_supports_version(release.gameVersions, target, exact);
    if (const auto changelog = text_member(item, "changelog"))
        release.changelog = html_to_text(*changelog);
    release.downloads = count_member(item, "downloads");
    release.createdMs = date_member(item, "created");
    return release;
}

// Shares logo_link with the list reader; only the fallback key differs ("logofile" here, "logo"
// there).
std::optional<std::string> mod_logo_url(json::Value mod, std::string_view base) {
    return logo_link(mod, "logofile", base);
}

ModDbInfo read_mod_info(std::string_view lookup_id, json::Value mod,
                        const std::optional<std::string>& target, bool exact, double fetched_ms,
                        std::string_view base) {
    ModDbInfo info;
    // The id is the one the caller looked up, not one read from the reply.
    info.modId = std::string(lookup_id);
    info.assetId = nonzero(count_member(mod, "assetid"));
    info.name = text_member(mod, "name");
    info.author = text_member(mod, "author");
    // Needs info.assetId to be set already, as page_link falls back to it when there is no alias.
    info.pageUrl = page_link(mod, info.assetId, base);
    info.logoUrl = mod_logo_url(mod, base);
    info.side = text_member(mod, "side");
    info.tags = text_list_member(mod, "tags");
    info.downloads = count_member(mod, "downloads");
    info.follows = count_member(mod, "follows");
    info.comments = count_member(mod, "comments");
    info.trendingPoints = count_member(mod, "trendingpoints");
    info.createdMs = date_member(mod, "created");
    info.lastReleasedMs = date_member(mod, "lastreleased");
    info.homepageUrl = link_member(mod, "homepageurl");
    info.sourceCodeUrl = link_member(mod, "sourcecodeurl");
    info.issueTrackerUrl = link_member(mod, "issuetrackerurl");
    info.wikiUrl = link_member(mod, "wikiurl");
    // find() is reached only for an object; for anything else the screenshots and releases stay
    // empty and the record is still returned.
    if (mod.is_object()) {
        if (const auto shots = mod.find("screenshots"); shots && shots->is_array()) {
            for (const json::Value shot : shots->elements()) {
                if (!shot.is_object()) continue;
                const auto file_id = integer_member(shot, "fileid");
                // A screenshot whose fileid is zero or negative is skipped, but one with no
                // integer fileid is kept.
                if (file_id && *file_id <= 0) continue;
                if (auto screenshot = read_screenshot(shot, base))
                    info.screenshots.push_back(std::move(*screenshot));
            }
        }
        if (const auto releases = mod.find("releases"); releases && releases->is_array()) {
            for (const json::Value item : releases->elements()) {
                if (!item.is_object()) continue;
                if (auto release = read_release(item, target, exact, base))
                    info.releases.push_back(std::move(*release));
            }
        }
    }
    // The index counts positions in info.releases, after unusable items were dropped, not
    // positions in the reply. If the reply holds three releases, the first without a link, the
    // second incompatible and the third compatible, the index is 1. It is set only when a
    // compatible release exists.
    for (std::size_t i = 0; i < info.releases.size(); ++i) {
        if (info.releases[i].compatible) {
            info.latestCompatibleIndex = static_cast<std::uint32_t>(i);
            break;
        }
    }
    info.fetchedMs = fetched_ms;
    return info;
}

}  // namespace tovrin::moddb
