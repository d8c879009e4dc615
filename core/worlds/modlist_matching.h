// Matching a launch's mods against the saved modlists. The saved lists reach this module through
// a narrow interface of its own, `MatchSource`: the stored lists that take part (backups and
// unreadable lists already left out, groups resolved) with their distinct entries, and the
// modlist library's version test. The application builds it from the modlist store.
// Pure functions; any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/worlds/world_types.h"

namespace tovrin::worlds {

// One distinct entry of a saved list (the first entry per mod id, in list order).
struct CandidateEntry {
    std::optional<std::string> mod_id;
    std::optional<std::string> version;
    std::optional<bool> is_active;
};

struct MatchCandidate {
    std::string id;    // the stored-list id
    std::string name;  // the name under which the store lists it
    std::vector<CandidateEntry> entries;
};

struct MatchSource {
    std::vector<MatchCandidate> candidates;  // in the store's listing order
    // Whether two version texts name the same version (used, listed).
    std::function<bool(std::string_view used, std::string_view listed)> same_version;
};

// The saved list `launch` corresponds to; on a tie the list linked to the launch wins, else the
// one linked to the world (`world_link`). None for a launch without mods or when no list has
// exactly the launch's set of mod ids.
std::optional<ModlistMatch> match_launch(const WorldLaunch& launch,
                                         const std::optional<std::string>& world_link,
                                         const MatchSource& source);

}  // namespace tovrin::worlds
