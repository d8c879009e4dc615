/*
 * Reduces free text to at most four digit groups and decides from them whether one version is
 * newer. version_differs runs both texts through normalize_version, splits the results with
 * version_numbers and hands the two lists to numbers_newer. Where a text has no digits or a group
 * does not fit 32 bits, there is no order to go by, and mostly the answer is only whether the
 * texts differ.
 */
#include "core/version.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include "core/text/white_space.h"
#include "core/text/utf8.h"

namespace tovrin {

namespace {

constexpr std::size_t kMaxGroups = 4;

bool is_ascii_digit(char32_t cp) { return cp >= U'0' && cp <= U'9'; }

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    // The size test must come first: std::equal given only the start of `b` reads as many
    // characters from it as `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ascii_lower(x) == ascii_lower(y);
           });
}

std::optional<std::int32_t> parse_int32(std::string_view text) {
    // A group reads as a signed decimal: an optional sign, then digits only.
    const bool plus_sign = !text.empty() && text.front() == '+';
    if (plus_sign) text.remove_prefix(1);
    // from_chars takes a minus but no plus, so the plus is stripped by hand; without the second
    // test "+-5" would then read as -5.
    if (text.empty() || (plus_sign && text.front() == '-')) return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing characters, so "12a" fails although 12 was read; 2147483648
    // fails with a range error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Compares group by group, a missing group counting as 0: whether `candidate` is the larger at
// the first group that differs.
bool numbers_newer(const std::vector<std::int32_t>& candidate,
                   const std::vector<std::int32_t>& current) {
    const std::size_t groups = std::max(candidate.size(), current.size());
    // "1.2" against "1.2.0" pads to equal and is not newer; "1.10" against "1.9" is, since 10 > 9
    // as numbers.
    for (std::size_t i = 0; i < groups; ++i) {
        const std::int32_t a = i < candidate.size() ? candidate[i] : 0;
        const std::int32_t b = i < current.size() ? current[i] : 0;
        if (a != b) return a > b;
    }
    return false;
}

}  // namespace

std::optional<std::string> normalize_version(std::string_view text) {
    std::vector<std::string> groups;
    std::string group;
    bool seen_digit = false;
    for (std::size_t pos = 0; pos < text.size();) {
        // next_code_point moves `pos` on, which is why the loop header has no step.
        const char32_t cp = next_code_point(text, pos);
        if (is_ascii_digit(cp)) {
            group += static_cast<char>(cp);
            seen_digit = true;
            continue;
        }
        if (!group.empty()) {
            groups.push_back(std::move(group));
            group.clear();
            if (groups.size() == kMaxGroups) break;
        }
        // Tested after the open group is stored, so "1.2 beta" keeps its 2. White space before the
        // first digit is passed over: "Version 1.2" gives "1.2".
        if (seen_digit && is_white_space(cp)) break;
    }
    // A text that ends in a digit leaves its last group open.
    if (!group.empty()) groups.push_back(std::move(group));
    if (groups.empty()) return std::nullopt;

    std::string joined = groups.front();
    for (std::size_t i = 1; i < groups.size(); ++i) joined += '.' + groups[i];
    return joined;
}

std::optional<std::vector<std::int32_t>> version_numbers(std::string_view normalised) {
    std::vector<std::int32_t> numbers;
    for (;;) {
        const std::size_t dot = normalised.find('.');
        const auto number = parse_int32(normalised.substr(0, dot));
        // One bad group fails the whole version, also an empty one as in "1..2".
        if (!number) return std::nullopt;
        numbers.push_back(*number);
        if (dot == std::string_view::npos) return numbers;
        normalised.remove_prefix(dot + 1);
    }
}

bool version_differs(std::optional<std::string_view> candidate,
                     std::optional<std::string_view> current) {
    if (!candidate || is_blank(*candidate)) return false;
    const auto candidate_version = normalize_version(*candidate);
    if (!current) return candidate_version.has_value();
    const auto current_version = normalize_version(*current);

    if (!candidate_version) {
        // With no digits on either side a blank current is never outdated: "beta" against "" gives
        // false, "beta" against "alpha" gives true.
        if (is_blank(*current)) return false;
        return !equal_ignoring_ascii_case(trim_white_space(*candidate), trim_white_space(*current));
    }
    if (!current_version) return true;

    const auto candidate_numbers = version_numbers(*candidate_version);
    const auto current_numbers = version_numbers(*current_version);
    if (!candidate_numbers || !current_numbers)
        return !equal_ignoring_ascii_case(*candidate_version, *current_version);
    return numbers_newer(*candidate_numbers, *current_numbers);
}

}  // namespace tovrin
