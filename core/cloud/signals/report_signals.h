// The vote signals worked out from the whole reports tree (who found which mods working, each
// mod's works and problem reporters, each version's report counts), their file
// "tovrin3-vote-signals-v2.json", and the community index built from them and the listing.
//
// Pure functions and plain file work; no state, no lock; any thread. Mod ids are normalised by
// community_mod_key, versions trimmed.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cloud/registry_entry.h"
#include "core/cloud/reports/vote_option.h"
#include "core/cloud/vote_signals.h"
#include "core/json/document.h"

namespace tovrin::cloud {

inline constexpr std::string_view vote_signals_file_name = "tovrin3-vote-signals-v2.json";

struct ReportSignals {
    std::optional<std::string> etag;
    std::vector<std::vector<std::string>> voters;
    std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> health;  // works, problems
    std::map<std::string, std::map<std::string, VoteCounts>> versions;

    bool operator==(const ReportSignals&) const = default;
};

// The reports tree taken in parts (the mods of one page at a time), then its signals. Keys that
// normalise to one mod and version add up; an account counts once per version.
class ReportTally {
public:
    // `part` is an object of mod keys, as the reports tree and each page of it are (a
    // Document's or a tree's); anything else adds nothing.
    void add(json::Value part);
    ReportSignals signals(std::optional<std::string> etag) const;

    struct Report {
        VoteOption option;
        double updated_ms;  // the record's updatedUtc; -infinity when it has none that reads
    };
    using VersionReports = std::map<std::string, Report>;  // reporter → their report
    using ByMod = std::map<std::string, std::map<std::string, VersionReports>>;

private:
    ByMod reports_;
};

ReportSignals signals_from_reports(json::Value tree, std::optional<std::string> etag);

std::optional<ReportSignals> read_vote_signals(const std::filesystem::path& path);
// Compact, in place; failures are ignored.
void write_vote_signals(const std::filesystem::path& path, const ReportSignals& signals);

// Appends one basket of `mods` (sorted, distinct) with weight `source_weight` / log2(n + 2).
void add_basket(SuggestionIndex& index, const std::vector<std::string>& mods, double source_weight);

// The community modlists (distinct mod sets of two or more) at weight 1, then the voters at 0.5.
VoteSignals build_vote_signals(const std::vector<RegistryEntry>& listing,
                               const ReportSignals& signals);

}  // namespace tovrin::cloud
