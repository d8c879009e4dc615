/*
 * Cuts the inside of one JSON object at commas between its members, in a single forward scan. The
 * scan tracks bracket depth and jumps over strings, so commas and brackets inside nested values or
 * text never cause a cut. Both bracket kinds share one counter, so whether they pair up correctly
 * is left to whoever reads the runs.
 */
#include "core/json/member_runs.h"

#include <cstring>

namespace tovrin::json {

namespace {

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_json_blank(std::string_view text) {
    for (const char c : text)
        if (!is_json_space(c)) return false;
    return true;
}

// The position of the quote that closes the string opened just before `pos`, or npos.
std::size_t closing_quote(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        const void* found = std::memchr(text.data() + pos, '"', text.size() - pos);
        if (!found) return std::string_view::npos;
        const auto quote = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        // An odd number of backslashes means the quote itself is escaped; an even number is
        // escaped backslashes only, and the quote closes the string. The count stops at the
        // opening quote at the latest.
        std::size_t backslashes = 0;
        while (quote > backslashes && text[quote - 1 - backslashes] == '\\') ++backslashes;
        if (backslashes % 2 == 0) return quote;
        pos = quote + 1;
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<std::vector<std::string_view>> object_member_runs(std::string_view text,
                                                                std::size_t run_bytes) {
    std::size_t pos = 0;
    while (pos < text.size() && is_json_space(text[pos])) ++pos;
    if (pos == text.size() || text[pos] != '{') return std::nullopt;
    std::vector<std::string_view> runs;
    std::size_t run_start = ++pos;
    std::size_t depth = 1;
    const auto end_run = [&](std::size_t end) {
        const std::string_view run = text.substr(run_start, end - run_start);
        // A blank run means an empty object or a stray comma, and the caller gives up on the whole
        // text.
        if (is_json_blank(run)) return false;
        runs.push_back(run);
        run_start = end + 1;
        return true;
    };
    for (; pos < text.size(); ++pos) {
        switch (text[pos]) {
            case '"':
                // Leaves pos on the closing quote; the loop's own step moves past it.
                pos = closing_quote(text, pos + 1);
                if (pos == std::string_view::npos) return std::nullopt;
                break;
            case '{':
            case '[':
                ++depth;
                break;
            case '}':
            case ']':
                if (--depth > 0) break;
                if (text[pos] != '}' || !end_run(pos) || !is_json_blank(text.substr(pos + 1)))
                    return std::nullopt;
                return runs;
            case ',':
                // The size is a minimum: with run_bytes 4, {"a":1,"b":2} is cut after five bytes,
                // while with 6 both members stay in one run.
                if (depth == 1 && pos - run_start >= run_bytes && !end_run(pos))
                    return std::nullopt;
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

}  // namespace tovrin::json
