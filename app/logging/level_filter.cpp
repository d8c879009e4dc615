/*
 * Parses the comma-separated filter text into directives and answers whether a level passes for a
 * target. `parse` hands each non-blank piece to `add_directive`, which either sets the fallback
 * threshold or stores a target through `add`. `add` keeps the list sorted by target length, and
 * `enabled` relies on that order to stop at its first match. Levels are compared by their enum
 * index, so the order of `Level` matters here.
 */
#include "app/logging/level_filter.h"

#include <algorithm>

#include "app/logging/ascii.h"

namespace tovrin::log {

namespace {

std::string_view trim_blanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Module paths: name characters and "::" separators, nothing else.
bool is_valid_target(std::string_view target) {
    if (target.empty()) return false;
    return std::all_of(target.begin(), target.end(),
                       [](char c) { return is_name_char(c) || c == ':'; });
}

// The threshold named by `word`: a level's index, "off", or nothing.
std::optional<int> parse_threshold(std::string_view word, int off_threshold) {
    if (ascii_iequals(word, "off")) return off_threshold;
    if (auto level = parse_level_name(word)) return static_cast<int>(*level);
    return std::nullopt;
}

// Whether `target` is `prefix` itself or a module below it.
bool is_within(std::string_view target, std::string_view prefix) {
    // The "::" test keeps sibling names apart: "tovrin_app::state" is within "tovrin_app", but
    // "tovrin_apps" is not.
    if (target.size() < prefix.size() || target.substr(0, prefix.size()) != prefix) return false;
    return target.size() == prefix.size() || target.substr(prefix.size(), 2) == "::";
}

}  // namespace

std::optional<LevelFilter> LevelFilter::parse(std::string_view text) {
    LevelFilter filter;
    bool any = false;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        // For the last piece `comma` is npos, and the huge length that results is clamped by
        // `substr` to the rest of the text.
        const auto piece = trim_blanks(text.substr(start, comma - start));
        if (!piece.empty()) {
            // One malformed piece rejects the whole text: "info,=debug" yields nothing, because
            // the target before '=' is empty.
            if (!filter.add_directive(piece)) return std::nullopt;
            any = true;
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (!any) return std::nullopt;
    return filter;
}

bool LevelFilter::add_directive(std::string_view piece) {
    const auto equals = piece.find('=');
    if (equals == std::string_view::npos) {
        // Level words are tried before targets, so a bare "debug" always sets the fallback and
        // cannot name a module. When several bare levels are given, the last one holds.
        if (auto threshold = parse_threshold(piece, off_threshold)) {
            fallback_lowest_ = *threshold;
            return true;
        }
        if (!is_valid_target(piece)) return false;
        add(std::string(piece), static_cast<int>(Level::Trace));
        return true;
    }
    const auto target = trim_blanks(piece.substr(0, equals));
    const auto threshold = parse_threshold(trim_blanks(piece.substr(equals + 1)), off_threshold);
    if (!is_valid_target(target) || !threshold) return false;
    add(std::string(target), *threshold);
    return true;
}

LevelFilter LevelFilter::for_detailed_logging(bool detailed) {
    // Both texts are constants of this module and always parse.
    return *parse(detailed ? detailed_filter_text : normal_filter_text);
}

void LevelFilter::add(std::string target, int lowest) {
    directives_.erase(std::remove_if(directives_.begin(), directives_.end(),
                                     [&](const Directive& d) { return d.target == target; }),
                      directives_.end());
    directives_.push_back({std::move(target), lowest});
    // Two different targets of equal length cannot both contain the same line's target, so the
    // order among equals does not affect the result.
    std::stable_sort(
        directives_.begin(), directives_.end(),
        [](const Directive& a, const Directive& b) { return a.target.size() > b.target.size(); });
}

bool LevelFilter::enabled(Level level, std::string_view target) const {
    int lowest = fallback_lowest_;
    for (const auto& directive : directives_) {
        if (is_within(target, directive.target)) {
            lowest = directive.lowest;
            break;
        }
    }
    // With "info,tovrin_app=debug", a Debug line (1) passes for "tovrin_app::state" (lowest 1) but
    // not for "tovrin_ui" (lowest 2). "off" is 5, above Error (4), so nothing reaches it.
    return static_cast<int>(level) >= lowest;
}

LevelFilter choose_level_filter(const char* variable_value, bool detailed) {
    if (variable_value != nullptr) {
        // A value that is malformed or holds only blanks and commas is ignored without a notice,
        // and the default filter applies.
        if (auto filter = LevelFilter::parse(variable_value)) return *filter;
    }
    return LevelFilter::for_detailed_logging(detailed);
}

}  // namespace tovrin::log
