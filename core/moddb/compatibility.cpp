/*
 * Decides whether a release's game-version tags fit the targeted version, and reads a stored
 * record against that target. Tag and target pass through tests that run from strict to loose, and
 * the first one that holds settles the match; the loosest is left out when an exact match is asked
 * for. The target is worked out from the settings and the detected game version on each call, so
 * the same stored record can give a different answer once either changes.
 */
#include "core/moddb/compatibility.h"

#include <algorithm>

#include "core/moddb/records.h"
#include "core/settings/settings_edit.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"
#include "core/version.h"

namespace tovrin::moddb {

namespace {

bool tag_matches(std::string_view tag, std::string_view target, bool exact) {
    tag = trim_white_space(tag);
    target = trim_white_space(target);
    if (tag.empty() || target.empty()) return false;
    if (equals_ignoring_ascii_case(tag, target)) return true;
    const auto tag_normal = normalize_version(tag);
    const auto target_normal = normalize_version(target);
    if (!tag_normal || !target_normal) return false;
    if (equals_ignoring_ascii_case(*tag_normal, *target_normal)) return true;
    const auto tag_numbers = version_numbers(*tag_normal);
    const auto target_numbers = version_numbers(*target_normal);
    if (!tag_numbers || !target_numbers) return false;
    // The size test has to come before std::equal, which would otherwise read past the end of a
    // shorter target. An empty number list would be a prefix of everything, so it is refused.
    if (!tag_numbers->empty() && tag_numbers->size() <= target_numbers->size() &&
        std::equal(tag_numbers->begin(), tag_numbers->end(), target_numbers->begin()))
        return true;
    // Tag 1.21.4 is no prefix of target 1.21.3, but both begin with 1 and 21, so it matches unless
    // `exact` is set.
    return !exact && tag_numbers->size() >= 2 && target_numbers->size() >= 2 &&
           (*tag_numbers)[0] == (*target_numbers)[0] && (*tag_numbers)[1] == (*target_numbers)[1];
}

}  // namespace

std::vector<std::string> release_game_versions(std::vector<std::string> tags) {
    const bool only_placeholder =
        !tags.empty() && std::all_of(tags.begin(), tags.end(), [](const std::string& tag) {
            return tag == untagged_game_version;
        });
    // A mixed list such as 0.0.0 and 1.21 is kept whole, placeholder included.
    if (only_placeholder) tags.clear();
    return tags;
}

bool release_supports_version(const std::vector<std::string>& game_versions,
                              const std::optional<std::string>& target, bool exact) {
    if (!target) return true;
    const auto normal_target = normalize_version(*target);
    if (!normal_target) return true;
    for (const auto& tag : game_versions)
        if (tag_matches(tag, *normal_target, exact)) return true;
    return false;
}

std::optional<ModDbInfo> release_for_target_game(const json::Json& record_data, double fetched_ms,
                                                 std::string_view mod_id,
                                                 const DetectedEnvironment& environment,
                                                 std::string_view base_address) {
    if (record_data.is_null()) return std::nullopt;
    const auto target = effective_target_version(environment.settings, environment.game_version);
    return read_mod_info(mod_id, record_data, target,
                         environment.settings.require_exact_version_match, fetched_ms,
                         base_address);
}

}  // namespace tovrin::moddb
