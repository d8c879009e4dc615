// Which saved modlist a launch's mods correspond to.

#include "core/worlds/modlist_matching.h"

#include <algorithm>

#include "core/mods/status.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"
#include "core/version.h"

namespace tovrin::worlds {

namespace {

// Ids that take no part in matching on the list side. The launch's ids are compared unfiltered, so
// they have to come without these for a list to match.
bool is_game_own_id(std::string_view id) {
    return mods::is_builtin_game_mod_id(id) || mods::is_builtin_dependency_id(id);
}

struct ComparedEntry {
    std::string id;  // trimmed
    std::optional<std::string> version;
};

std::vector<ComparedEntry> compared_entries(const MatchCandidate& candidate) {
    std::vector<ComparedEntry> entries;
    for (const CandidateEntry& entry : candidate.entries) {
        // `is_active` is optional: only an explicit false drops the entry, an absent value counts
        // as active.
        if (entry.is_active == false || !entry.mod_id) continue;
        const std::string_view id = trim_white_space(*entry.mod_id);
        if (id.empty() || is_game_own_id(id)) continue;
        entries.push_back({std::string(id), entry.version});
    }
    return entries;
}

// Gives both sides one spelling and order, so comparing the two vectors ignores case and list
// order. Duplicates are kept, so an id listed twice on one side only prevents a match.
std::vector<std::string> sorted_lower(std::vector<std::string> ids) {
    for (std::string& id : ids) id = ascii_lowercase(id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Collects the mods whose used and listed versions are both known and not the same. A version
// missing on either side is no difference, so a list without versions can still match exactly.
std::vector<VersionDifference> differences(const std::vector<ComparedEntry>& entries,
                                           const WorldLaunch& launch, const MatchSource& source) {
    std::vector<VersionDifference> found;
    for (const ComparedEntry& entry : entries) {
        if (!entry.version) continue;
        const std::string listed(trim_white_space(*entry.version));
        if (listed.empty()) continue;
        // Ignores case just as the id comparison in match_launch does, so an entry that matched
        // there finds its mod here.
        const auto mod = std::find_if(launch.mods.begin(), launch.mods.end(), [&](const LaunchMod& m) {
            return equals_ignoring_ascii_case(m.mod_id, entry.id);
        });
        if (mod == launch.mods.end() || !mod->version) continue;
        // Without a version test the trimmed texts must be equal, so "1.0" and "1.0.0" then count
        // as different.
        const bool same = source.same_version ? source.same_version(*mod->version, listed)
                                              : trim_white_space(*mod->version) == listed;
        if (same) continue;
        // The last value is true when the list has the newer version: used 1.2.0 and listed 1.3.0
        // marks the launch as older.
        found.push_back({mod->mod_id, mod->name, *mod->version, listed,
                         version_differs(listed, *mod->version)});
    }
    return found;
}

MatchStatus status_of(const std::vector<VersionDifference>& found) {
    // Has to come first: with nothing found the count of older ones, 0, would equal the size and
    // give OlderVersions.
    if (found.empty()) return MatchStatus::Exact;
    const auto older = std::count_if(found.begin(), found.end(),
                                     [](const VersionDifference& d) { return d.older; });
    if (older == static_cast<long>(found.size())) return MatchStatus::OlderVersions;
    if (older == 0) return MatchStatus::NewerVersions;
    return MatchStatus::MixedVersions;
}

}  // namespace

std::optional<ModlistMatch> match_launch(const WorldLaunch& launch,
                                         const std::optional<std::string>& world_link,
                                         const MatchSource& source) {
    if (launch.mods.empty()) return std::nullopt;
    // The world's link is used only if the launch has none; a launch link that names no candidate
    // does not fall back to it.
    const std::optional<std::string>& preferred =
        launch.linked_modlist ? launch.linked_modlist : world_link;
    std::vector<std::string> launch_ids;
    for (const LaunchMod& mod : launch.mods) launch_ids.push_back(mod.mod_id);
    launch_ids = sorted_lower(std::move(launch_ids));

    std::optional<ModlistMatch> best;
    bool best_linked = false;
    for (const MatchCandidate& candidate : source.candidates) {
        const std::vector<ComparedEntry> entries = compared_entries(candidate);
        std::vector<std::string> ids;
        for (const ComparedEntry& entry : entries) ids.push_back(entry.id);
        if (sorted_lower(std::move(ids)) != launch_ids) continue;

        std::vector<VersionDifference> found = differences(entries, launch, source);
        const bool linked = preferred && *preferred == candidate.id;
        // Fewer differences win before any link does. With A at 2, a linked B at 2 and C at 1, B
        // replaces A on the tie and C then replaces B. Between equals without a link the earlier
        // candidate stays.
        const bool better = !best || found.size() < best->differences.size() ||
                            (found.size() == best->differences.size() && linked && !best_linked);
        if (!better) continue;
        // Worked out before `found` is moved into the result.
        const MatchStatus status = status_of(found);
        best = ModlistMatch{candidate.id, candidate.name, status, std::move(found)};
        best_linked = linked;
    }
    return best;
}

}  // namespace tovrin::worlds
