/*
 * Builds, for a set of mod cards, the community report counts of each mod's release. Cached
 * records are used while fresh, the stale or missing ones are looked up in a single call, and the
 * release found in each record is then matched against the community counts by mod id and version.
 * Ids are ASCII-lower-cased for both the record lookup and the reply's keys.
 */
#include "core/moddb/card_reports.h"

#include "core/moddb/lookup.h"
#include "core/moddb/records.h"
#include "core/mods/unicode_case.h"
#include "core/text/ascii.h"
#include "core/text/white_space.h"

namespace tovrin::moddb {

namespace {

// A stamp later than now, as after the clock was set back, counts as stale; otherwise the record
// would look fresh until the clock caught up. An age of exactly the maximum is still fresh.
bool needs_refresh(const RecordMap& records, const std::string& key, double now) {
    const auto found = records.find(key);
    if (found == records.end()) return true;
    const double fetched = found->second.fetchedMs;
    return fetched > now || now - fetched > card_record_max_age_ms;
}

// Takes the first list element that read_release accepts, without comparing versions or dates, so
// the result is the newest only if the list starts with it.
std::optional<ModDbRelease> newest_release(const json::Json& data, std::string_view base) {
    if (!data.is_object()) return std::nullopt;
    const auto releases = data.find("releases");
    if (releases == data.end() || !releases->is_array()) return std::nullopt;
    for (const auto& item : *releases)
        if (item.is_object())
            if (auto release = read_release(item, std::nullopt, false, base)) return release;
    return std::nullopt;
}

}  // namespace

CardReportsReply card_reports(const ModDbClient& client, const std::vector<std::string>& mod_ids,
                              const std::function<cloud::VoteSignalsLoad()>& load_signals) {
    CardReportsReply reply;
    if (mod_ids.empty()) return reply;
    const double now = client.now_ms();
    RecordMap records = load_cached_mod_records(client.cache_folder(), mod_ids);
    std::vector<std::string> stale;
    for (const auto& id : mod_ids)
        if (needs_refresh(records, ascii_lowercase(id), now)) stale.push_back(id);
    // Returned records replace the cached ones. A stale record that the lookup does not return
    // stays in the map and is still used below.
    if (!stale.empty())
        for (auto& [key, record] : lookup_mods(client, stale, false).records)
            records.insert_or_assign(key, std::move(record));

    const auto signals = load_signals();
    for (const auto& id : mod_ids) {
        const std::string key = ascii_lowercase(id);
        const auto record = records.find(key);
        if (record == records.end()) continue;
        const auto release = newest_release(record->second.data, client.base_address());
        if (!release) continue;
        // Stays empty when there are no signals or no counts for this version. The key is then
        // still in the reply, unlike that of a mod without a record or a readable release.
        std::optional<CardReports> value;
        if (signals.data) {
            const auto& counts = signals.data->report_counts;
            const auto mod = counts.find(mods::lower_case_full(trim_white_space(key)));
            if (mod != counts.end())
                if (const auto version = mod->second.find(std::string(trim_white_space(release->version)));
                    version != mod->second.end())
                    value = CardReports{release->version,
                                        {version->second.begin(), version->second.end()}};
        }
        reply.insert_or_assign(key, std::move(value));
    }
    return reply;
}

}  // namespace tovrin::moddb
