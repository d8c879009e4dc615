#include "core/cloud/signals/report_signals.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <system_error>

#include "core/cloud/community_mod_key.h"
#include "core/cloud/reports/vote_option.h"
#include "core/fsutil.h"
#include "core/text/timestamp.h"
#include "core/text/utf8.h"
#include "core/updater/decode_base64.h"

namespace tovrin::cloud {

namespace {

// A vote key back to its text: URL-safe Base64, padding optional; none unless it is UTF-8.
std::optional<std::string> decode_vote_key(std::string_view key) {
    std::string text(key);
    while (!text.empty() && text.back() == '=') text.pop_back();
    std::replace(text.begin(), text.end(), '-', '+');
    std::replace(text.begin(), text.end(), '_', '/');
    while (text.size() % 4 != 0) text += '=';
    auto bytes = updater::decode_base64_bytes(text);
    if (!bytes || !is_valid_utf8(*bytes)) return std::nullopt;
    return std::move(bytes).value();
}

bool read_counts(const json::Json& value, VoteCounts& counts) {
    if (!value.is_array() || value.size() != counts.size()) return false;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (!value[i].is_number_unsigned()) return false;
        counts[i] = value[i].get<std::uint32_t>();
    }
    return true;
}

}  // namespace

// Every readable report under its normalised mod id and trimmed version. Keys that differ only in
// spelling (case, blanks) add up; an account with reports under several of them counts once per
// version, with its latest report.
void ReportTally::add(const json::Json& tree) {
    if (!tree.is_object()) return;
    auto& reports = reports_;
    for (const auto& [mod_key, versions] : tree.items()) {
        const auto decoded = decode_vote_key(mod_key);
        if (!decoded || !versions.is_object()) continue;
        const auto mod = community_mod_key(*decoded);
        if (mod.empty()) continue;
        for (const auto& [version_key, node] : versions.items()) {
            if (!node.is_object() || !node.contains("users") || !node["users"].is_object()) continue;
            // A version that doesn't decode records no counts, but its reporters count for the mod.
            const auto version = decode_vote_key(version_key);
            const auto trimmed = version ? community_version_key(*version) : std::string();
            for (const auto& [reporter, record] : node["users"].items()) {
                if (!record.is_object() || !record.contains("option") || !record["option"].is_string())
                    continue;
                const auto option = report_option_from_str(record["option"].get<std::string>());
                if (!option) continue;
                double updated = -std::numeric_limits<double>::infinity();
                if (const auto it = record.find("updatedUtc"); it != record.end() && it->is_string())
                    updated = parse_timestamp_ms(it->get<std::string>()).value_or(updated);
                auto& by_reporter = reports[mod][trimmed];
                const auto [place, added] = by_reporter.try_emplace(reporter, Report{*option, updated});
                if (!added && updated > place->second.updated_ms) place->second = {*option, updated};
            }
        }
    }
}

ReportSignals signals_from_reports(const json::Json& tree, std::optional<std::string> etag) {
    ReportTally tally;
    tally.add(tree);
    return tally.signals(std::move(etag));
}

ReportSignals ReportTally::signals(std::optional<std::string> etag) const {
    ReportSignals signals;
    signals.etag = std::move(etag);
    std::map<std::string, std::set<std::string>> works_mods;  // reporter → mods
    for (const auto& [mod, versions] : reports_) {
        std::set<std::string> works, problems;
        for (const auto& [version, reports] : versions) {
            VoteCounts counts{};
            for (const auto& [reporter, report] : reports) {
                ++counts[vote_index(report.option)];
                (is_problem_answer(report.option) ? problems : works).insert(reporter);
            }
            if (!version.empty() && !reports.empty()) signals.versions[mod][version] = counts;
        }
        if (works.empty() && problems.empty()) continue;
        for (const auto& reporter : works) works_mods[reporter].insert(mod);
        signals.health[mod] = {static_cast<std::uint32_t>(works.size()),
                               static_cast<std::uint32_t>(problems.size())};
    }
    for (const auto& [reporter, mods] : works_mods)
        if (mods.size() >= 2) signals.voters.emplace_back(mods.begin(), mods.end());
    std::sort(signals.voters.begin(), signals.voters.end());
    return signals;
}

std::optional<ReportSignals> read_vote_signals(const std::filesystem::path& path) {
    auto bytes = read_file_bytes(path);
    if (!bytes) return std::nullopt;
    auto parsed = json::parse_json(*bytes, json::DuplicateKeys::Reject);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const auto& value = *parsed;
    if (!value.contains("voters") || !value.contains("health")) return std::nullopt;
    ReportSignals signals;
    try {
        if (value.contains("etag") && !value["etag"].is_null())
            signals.etag = value["etag"].get<std::string>();
        signals.voters = value["voters"].get<std::vector<std::vector<std::string>>>();
        for (const auto& [mod, pair] : value["health"].items()) {
            if (!pair.is_array() || pair.size() != 2) return std::nullopt;
            signals.health[mod] = {pair[0].get<std::uint32_t>(), pair[1].get<std::uint32_t>()};
        }
        if (value.contains("versions")) {
            for (const auto& [mod, versions] : value["versions"].items())
                for (const auto& [version, counts] : versions.items())
                    if (!read_counts(counts, signals.versions[mod][version])) return std::nullopt;
        }
    } catch (const json::Json::exception&) {
        return std::nullopt;
    }
    return signals;
}

void write_vote_signals(const std::filesystem::path& path, const ReportSignals& signals) {
    json::Json value = json::Json::object();
    value["etag"] = signals.etag ? json::Json(*signals.etag) : json::Json(nullptr);
    value["voters"] = signals.voters;
    value["health"] = json::Json::object();
    for (const auto& [mod, pair] : signals.health) value["health"][mod] = {pair.first, pair.second};
    value["versions"] = json::Json::object();
    for (const auto& [mod, versions] : signals.versions)
        for (const auto& [version, counts] : versions) value["versions"][mod][version] = counts;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << json::write_compact(value);
}

void add_basket(SuggestionIndex& index, const std::vector<std::string>& mods, double source_weight) {
    const double weight = source_weight / std::log2(static_cast<double>(mods.size()) + 2);
    const auto position = static_cast<std::uint32_t>(index.sets.size());
    for (const auto& mod : mods) {
        index.positions[mod].push_back(position);
        index.frequency[mod] += weight;
    }
    index.sets.push_back(SuggestionSet{mods, weight});
}

VoteSignals build_vote_signals(const std::vector<RegistryEntry>& listing,
                               const ReportSignals& signals) {
    VoteSignals result;
    auto& index = result.index;
    std::set<std::vector<std::string>> seen;
    for (const auto& entry : listing) {
        std::set<std::string> ids;
        for (const auto& mod : entry.mods)
            if (auto id = community_mod_key(mod.modId); !id.empty()) ids.insert(std::move(id));
        std::vector<std::string> basket(ids.begin(), ids.end());
        if (basket.size() < 2 || !seen.insert(basket).second) continue;
        add_basket(index, basket, 1.0);
        ++index.modlists;
    }
    for (const auto& voter : signals.voters) {
        ++index.reporters;
        add_basket(index, voter, 0.5);
    }
    for (const auto& [mod, pair] : signals.health) index.health[mod] = pair;
    result.report_counts = signals.versions;
    return result;
}

}  // namespace tovrin::cloud
