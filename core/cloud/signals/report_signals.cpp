/*
 * Condenses the reports tree into signals, keeps them in a file and builds the suggestion index
 * from them. ReportTally gathers the tree, in one or several parts, into the latest report per
 * mod, version and reporter; signals() then derives voters, health and version counts from that.
 * The file functions write and read these signals, and the reader gives up the whole file when one
 * part doesn't fit. build_vote_signals joins them with the modlists of the listing, each list or
 * voter becoming one weighted basket.
 */
#include "core/cloud/signals/report_signals.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <set>
#include <system_error>

#include "core/cloud/community_mod_key.h"
#include "core/cloud/reports/vote_option.h"
#include "core/json/document_file.h"
#include "core/json/document.h"
#include "core/text/timestamp.h"
#include "core/text/utf8.h"
#include "core/updater/decode_base64.h"

namespace tovrin::cloud {

namespace {

// A vote key back to its text: URL-safe Base64, padding optional; none unless it is UTF-8.
std::optional<std::string> decode_vote_key(std::string_view key) {
    // Existing padding is stripped first, then as much is added as the length needs: "MS4yLjM" has
    // 7 characters, gets one '=' and decodes to "1.2.3".
    std::string text(key);
    while (!text.empty() && text.back() == '=') text.pop_back();
    std::replace(text.begin(), text.end(), '-', '+');
    std::replace(text.begin(), text.end(), '_', '/');
    while (text.size() % 4 != 0) text += '=';
    auto bytes = updater::decode_base64_bytes(text);
    if (!bytes || !is_valid_utf8(*bytes)) return std::nullopt;
    return std::move(bytes).value();
}

using json::Value;

// Wants exactly one unsigned number per answer. A failure may leave the counts partly filled, so
// the caller must discard them, as signals_of does.
bool read_counts(Value value, VoteCounts& counts) {
    if (!value.is_array() || value.size() != counts.size()) return false;
    std::size_t i = 0;
    for (const Value count : value.elements()) {
        if (!count.is_number_unsigned()) return false;
        counts[i++] = static_cast<std::uint32_t>(count.get_uint64());
    }
    return true;
}

// A count of the signals file as its earlier reader took it: any number or boolean, converted.
std::optional<std::uint32_t> read_count(Value value) {
    switch (value.kind()) {
        case Value::Kind::Boolean:
            return value.get_boolean() ? 1 : 0;
        case Value::Kind::Integer:
            return static_cast<std::uint32_t>(value.get_int64());
        case Value::Kind::Unsigned:
            return static_cast<std::uint32_t>(value.get_uint64());
        case Value::Kind::Float: {
            const double number = value.get_double();
            // Converting a double outside the target's range is undefined, so the range is tested
            // first; the fraction is then cut, which makes -0.5 a 0 and 2.9 a 2. The negated form
            // also turns away NaN, for which both comparisons are false.
            if (!(number > -1.0 && number < 4294967296.0)) return std::nullopt;
            return static_cast<std::uint32_t>(number);
        }
        default:
            return std::nullopt;
    }
}

// The members of an object, or no members at all for null; none (unreadable) for any other kind.
std::optional<Value::Members> members_or_none(Value value) {
    if (value.is_object() || value.is_null()) return value.members();
    return std::nullopt;
}

// All or nothing: a single element that isn't a string makes the whole list unreadable, while an
// empty array gives an empty list.
std::optional<std::vector<std::string>> read_texts(Value value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(value.size());
    for (const Value text : value.elements()) {
        if (!text.is_string()) return std::nullopt;
        texts.emplace_back(text.get_string());
    }
    return texts;
}

// Voters and health must be present; etag and versions may be missing. Any malformed part makes
// the result none rather than a partial set of signals.
std::optional<ReportSignals> signals_of(Value value) {
    const auto voters = value.find("voters");
    const auto health = value.find("health");
    if (!voters || !health) return std::nullopt;
    ReportSignals signals;
    if (const auto etag = value.find("etag"); etag && !etag->is_null()) {
        if (!etag->is_string()) return std::nullopt;
        signals.etag = std::string(etag->get_string());
    }
    if (!voters->is_array()) return std::nullopt;
    for (const Value voter : voters->elements()) {
        auto mods = read_texts(voter);
        if (!mods) return std::nullopt;
        signals.voters.push_back(std::move(*mods));
    }
    const auto mods = members_or_none(*health);
    if (!mods) return std::nullopt;
    for (const auto mod : *mods) {
        const Value pair = mod.value();
        // Each mod's value is a pair in fixed order, works first and problems second, as
        // write_vote_signals stores it.
        if (!pair.is_array() || pair.size() != 2) return std::nullopt;
        const auto works = read_count(pair.at(0));
        const auto problems = read_count(pair.at(1));
        if (!works || !problems) return std::nullopt;
        signals.health.insert_or_assign(std::string(mod.key()), std::pair{*works, *problems});
    }
    if (const auto versions = value.find("versions")) {
        const auto by_mod = members_or_none(*versions);
        if (!by_mod) return std::nullopt;
        for (const auto mod : *by_mod) {
            const auto by_version = members_or_none(mod.value());
            if (!by_version) return std::nullopt;
            for (const auto version : *by_version) {
                // Creates the entry with operator[] before it is read; if reading fails, the whole
                // of signals is dropped with it.
                auto& counts = signals.versions[std::string(mod.key())][std::string(version.key())];
                if (!read_counts(version.value(), counts)) return std::nullopt;
            }
        }
    }
    return signals;
}

}  // namespace

// Every readable report under its normalised mod id and trimmed version. Keys that differ only in
// spelling (case, blanks) add up; an account with reports under several of them counts once per
// version, with its latest report.
void ReportTally::add(Value tree) {
    auto& reports = reports_;
    for (const auto mod_entry : tree.members()) {
        const auto decoded = decode_vote_key(mod_entry.key());
        if (!decoded || !mod_entry.value().is_object()) continue;
        const auto mod = community_mod_key(*decoded);
        if (mod.empty()) continue;
        for (const auto version_entry : mod_entry.value().members()) {
            const auto users = version_entry.value().find("users");
            if (!users || !users->is_object()) continue;
            // A version that doesn't decode records no counts, but its reporters count for the mod.
            const auto version = decode_vote_key(version_entry.key());
            // Reports of an undecodable version gather under the empty string, which signals()
            // leaves out of the version counts.
            const auto trimmed = version ? community_version_key(*version) : std::string();
            for (const auto user : users->members()) {
                const Value record = user.value();
                const auto option_text = record.find("option");
                if (!option_text || !option_text->is_string()) continue;
                const auto option = report_option_from_str(option_text->get_string());
                if (!option) continue;
                // Minus infinity ranks a report without a readable time below every dated one, so
                // it never replaces a report already held.
                double updated = -std::numeric_limits<double>::infinity();
                if (const auto it = record.find("updatedUtc"); it && it->is_string())
                    updated = parse_timestamp_ms(it->get_string()).value_or(updated);
                // Reached only after an answer was read, so no version is recorded without a
                // report.
                auto& by_reporter = reports[mod][trimmed];
                const auto [place, added] =
                    by_reporter.try_emplace(std::string(user.key()), Report{*option, updated});
                // try_emplace leaves an existing report alone, so the times decide here. For one
                // account with times 100 and 200 under two spellings, the 200 stays whichever
                // comes first; on equal times the first one met stays.
                if (!added && updated > place->second.updated_ms) place->second = {*option, updated};
            }
        }
    }
}

// The shortcut for a tree held in one piece; a caller that reads it page by page keeps a
// ReportTally and calls add for each page.
ReportSignals signals_from_reports(Value tree, std::optional<std::string> etag) {
    ReportTally tally;
    tally.add(tree);
    return tally.signals(std::move(etag));
}

ReportSignals ReportTally::signals(std::optional<std::string> etag) const {
    ReportSignals signals;
    signals.etag = std::move(etag);
    std::map<std::string, std::set<std::string>> works_mods;  // reporter → mods
    for (const auto& [mod, versions] : reports_) {
        // Sets count a reporter once per mod however many versions they reported on. The same
        // reporter can be in both: working on 1.0 and broken on 1.1 gives health {1, 1}.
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
    // A voter is the set of mods one reporter found working. One mod alone says nothing about
    // which mods go together, so at least two are needed.
    for (const auto& [reporter, mods] : works_mods)
        if (mods.size() >= 2) signals.voters.emplace_back(mods.begin(), mods.end());
    // The lists were collected in order of reporter id; sorting makes the result depend on their
    // contents alone.
    std::sort(signals.voters.begin(), signals.voters.end());
    return signals;
}

// None for a file that can't be read, repeats a key within an object or doesn't have the expected
// shape; callers can't tell these cases apart.
std::optional<ReportSignals> read_vote_signals(const std::filesystem::path& path) {
    const auto document = json::read_document_file(path, json::DuplicateKeys::Reject);
    if (!document || !document->root().is_object()) return std::nullopt;
    return signals_of(document->root());
}

// Writes the shape that signals_of reads; a null etag comes back as none.
void write_vote_signals(const std::filesystem::path& path, const ReportSignals& signals) {
    json::Json value = json::Json::object();
    value["etag"] = signals.etag ? json::Json(*signals.etag) : json::Json(nullptr);
    value["voters"] = signals.voters;
    // Set explicitly so that the key exists even without any mod, because the reader requires it.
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
    // A larger basket says less about each pair in it, so it weighs less. At source weight 1, 2
    // mods give 1 / log2(4) = 0.5 and 6 mods give 1 / log2(8) = 0.333. Adding 2 keeps the divisor
    // at 1 or more, even for an empty basket.
    const double weight = source_weight / std::log2(static_cast<double>(mods.size()) + 2);
    // Taken before the push at the end, so it is the index the new set will have. Positions refer
    // to sets by index, so the order of sets must not change afterwards.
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
        // The set merges spellings of one mod and sorts the ids, so lists with the same mods in
        // another order give equal baskets.
        std::set<std::string> ids;
        for (const auto& mod : entry.mods)
            if (auto id = community_mod_key(mod.modId); !id.empty()) ids.insert(std::move(id));
        std::vector<std::string> basket(ids.begin(), ids.end());
        // Lists with the same mods count once, so copies of a popular list don't add weight.
        if (basket.size() < 2 || !seen.insert(basket).second) continue;
        add_basket(index, basket, 1.0);
        ++index.modlists;
    }
    // Voters aren't made distinct: two players with the same working mods are two observations.
    // Each basket has half a modlist's weight, so 2 mods give 0.25.
    for (const auto& voter : signals.voters) {
        ++index.reporters;
        add_basket(index, voter, 0.5);
    }
    for (const auto& [mod, pair] : signals.health) index.health[mod] = pair;
    result.report_counts = signals.versions;
    return result;
}

}  // namespace tovrin::cloud
