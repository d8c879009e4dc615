/*
 * Scores mods by how often they share a set with the given seeds. For each seed, suggestion_scores
 * gathers the shared weight per mod, normalises it by both frequencies and adds it to a running
 * total. It then filters the totals, or falls back to plain frequency when no seed is known, and
 * finally scales by health.
 */
#include "core/cloud/suggest.h"

#include <algorithm>
#include <cmath>

namespace tovrin::cloud {

VoteSignalsLoad empty_vote_signals() {
    // The data pointer is set even here, so readers of empty data need no null check.
    return VoteSignalsLoad{std::make_shared<const VoteSignals>(), std::nullopt};
}

namespace {

double frequency_of(const SuggestionIndex& index, const std::string& key) {
    const auto found = index.frequency.find(key);
    return found == index.frequency.end() ? 0.0 : found->second;
}

// What one mod shares with a single seed; started afresh for each seed.
struct SeedShare {
    double weight = 0;
    std::uint32_t sets = 0;
};

}  // namespace

std::unordered_map<std::string, SuggestionScore> suggestion_scores(
    const SuggestionIndex& index, const std::unordered_set<std::string>& seeds) {
    std::unordered_map<std::string, SuggestionScore> totals;
    bool found_seed = false;
    for (const auto& seed : seeds) {
        const auto positions = index.positions.find(seed);
        if (positions == index.positions.end()) continue;
        // One known seed is enough to rule out the popularity fallback, even if no mod then
        // qualifies.
        found_seed = true;
        const double seed_frequency = frequency_of(index, seed);
        std::unordered_map<std::string, SeedShare> shares;
        for (const auto position : positions->second) {
            if (position >= index.sets.size()) continue;
            const auto& set = index.sets[position];
            for (const auto& member : set.mods) {
                if (seeds.count(member) != 0) continue;
                auto& share = shares[member];
                share.weight += set.weight;
                share.sets += 1;
            }
        }
        for (const auto& [member, share] : shares) {
            const double product = frequency_of(index, member) * seed_frequency;
            // A frequency of 0 (or a damaged negative one) would give an infinite or NaN score.
            if (!(product > 0)) continue;
            auto& total = totals[member];
            // A shared weight of 1.5 with frequencies 4 and 9 adds 1.5 / 6 = 0.25.
            total.score += share.weight / std::sqrt(product);
            // Takes the maximum, not the sum: 2 sets shared with one seed and 3 with another give
            // 3.
            total.together = std::max(total.together, share.sets);
        }
    }

    std::unordered_map<std::string, SuggestionScore> candidates;
    if (found_seed) {
        const bool few_sets = index.sets.size() < 20;
        for (auto& [member, total] : totals)
            if (few_sets || total.together > 1) candidates.emplace(member, total);
    } else {
        for (const auto& [key, frequency] : index.frequency)
            if (seeds.count(key) == 0) candidates.emplace(key, SuggestionScore{frequency, 0});
    }
    for (auto& [key, candidate] : candidates) {
        const auto health = index.health.find(key);
        if (health == index.health.end()) continue;
        const double a = health->second.first;
        const double b = health->second.second;
        // Reports of 3 for and 1 against scale by 4/5; without reports the factor is 1.
        candidate.score *= (a + 1) / (a + b + 1);
    }
    return candidates;
}

}  // namespace tovrin::cloud
