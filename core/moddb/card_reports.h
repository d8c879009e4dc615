// What players reported about the newest release of each browser card's mod (CardReports): the
// newest release comes from the cached single-mod record (refreshed through the lookups when it
// is missing, dated in the future or older than six hours), the counts from the community's vote
// signals. Blocking (the lookups); any thread; the signals are shared read-only data.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/cloud/vote_signals.h"
#include "core/describe/describe.h"
#include "core/moddb/client.h"

namespace tovrin::moddb {

inline constexpr double card_record_max_age_ms = 21'600'000;  // 6 hours

struct CardReports {
    std::string version;
    std::vector<std::uint32_t> counts;  // five, in VoteOption order
};

using CardReportsReply = std::map<std::string, std::optional<CardReports>>;

// The reply keyed by ASCII-lower-cased id: null when nobody reported on the newest release; no
// member when the newest release is not known. `load_signals` runs once, after the lookups.
CardReportsReply card_reports(const ModDbClient& client, const std::vector<std::string>& mod_ids,
                              const std::function<cloud::VoteSignalsLoad()>& load_signals);

}  // namespace tovrin::moddb

namespace tovrin {

template <>
inline constexpr auto describe<moddb::CardReports> = desc::record(
    "CardReports", desc::doc("What players report about one mod's newest Mod DB release."),
    desc::field("version", &moddb::CardReports::version),
    desc::field("counts", &moddb::CardReports::counts,
                desc::doc("Reports per answer, best to worst, in `VoteOption` order.")));

}  // namespace tovrin
