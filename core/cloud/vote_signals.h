// The community data the Mod DB browser reads: per-version report counts and the community index
// behind "Suggested for you". The cloud community services fill it from the community store;
// until they do, the loader hands out empty data without an error.
//
// Mod keys are mod ids trimmed and lower-cased; version keys are versions trimmed. The value is
// shared read-only (a shared_ptr to const), so any thread may read it at once.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tovrin::cloud {

// Report counts of one mod version, in VoteOption order.
using VoteCounts = std::array<std::uint32_t, 5>;

struct SuggestionSet {
    std::vector<std::string> mods;
    double weight = 0;
};

// Every mod key found in a set has a frequency and set positions; every position is valid.
struct SuggestionIndex {
    std::vector<SuggestionSet> sets;
    std::unordered_map<std::string, std::vector<std::uint32_t>> positions;
    std::unordered_map<std::string, double> frequency;
    // (reports in the mod's favour, reports against it)
    std::unordered_map<std::string, std::pair<std::uint32_t, std::uint32_t>> health;
    std::uint32_t modlists = 0;
    std::uint32_t reporters = 0;
};

struct VoteSignals {
    std::map<std::string, std::map<std::string, VoteCounts>> report_counts;
    SuggestionIndex index;
};

// What loading the community data gives: the data (possibly empty) and the error of refreshing
// it, if any. Loading never fails.
struct VoteSignalsLoad {
    std::shared_ptr<const VoteSignals> data;
    std::optional<std::string> error;
};

// Empty community data, no error.
VoteSignalsLoad empty_vote_signals();

}  // namespace tovrin::cloud
