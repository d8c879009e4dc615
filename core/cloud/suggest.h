// Suggestion scores: how strongly the community index recommends each mod given a set of seed
// mods (those of the modlist builder, or the installed ones). Pure function; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/cloud/vote_signals.h"

namespace tovrin::cloud {

struct SuggestionScore {
    double score = 0;
    std::uint32_t together = 0;  // most sets shared with any one seed; 0 = popularity only
};

// Lower-case mod key → score. Mods seen with the seeds score by the weights of the sets they share
// with them over the square root of both frequencies (terms whose frequency product is not above
// 0 are skipped); with 20 or more sets only mods shared more than once are kept. Without a known
// seed every mod of the index scores by its frequency. Health reports scale every score by
// (a + 1) / (a + b + 1).
std::unordered_map<std::string, SuggestionScore> suggestion_scores(
    const SuggestionIndex& index, const std::unordered_set<std::string>& seeds);

}  // namespace tovrin::cloud
