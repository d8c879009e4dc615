#include "core/updater/release_version.h"

#include <algorithm>

#include "core/text/white_space.h"

namespace tovrin::updater {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), is_digit);
}

bool is_identifier_char(char c) {
    return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// A number without leading zeros that fits in 64 bits.
std::optional<std::uint64_t> parse_number(std::string_view s) {
    if (!all_digits(s) || (s.size() > 1 && s[0] == '0')) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : s) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::vector<std::string_view> split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const auto end = s.find(separator, start);
        parts.push_back(s.substr(start, end == std::string_view::npos ? s.npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::optional<std::vector<std::string>> parse_identifiers(std::string_view s, bool numeric_strict) {
    std::vector<std::string> out;
    for (const auto part : split(s, '.')) {
        if (part.empty() || !std::all_of(part.begin(), part.end(), is_identifier_char))
            return std::nullopt;
        if (numeric_strict && all_digits(part) && part.size() > 1 && part[0] == '0')
            return std::nullopt;
        out.emplace_back(part);
    }
    return out;
}

// Two all-digit texts by numeric value (any length), leading zeros ignored.
std::strong_ordering compare_numeric(std::string_view a, std::string_view b) {
    const auto strip = [](std::string_view s) {
        const auto nonzero = s.find_first_not_of('0');
        return nonzero == std::string_view::npos ? std::string_view{} : s.substr(nonzero);
    };
    const auto x = strip(a), y = strip(b);
    if (x.size() != y.size()) return x.size() <=> y.size();
    return x.compare(y) <=> 0;
}

std::strong_ordering compare_pre_identifier(std::string_view a, std::string_view b) {
    const bool an = all_digits(a), bn = all_digits(b);
    if (an && bn) return compare_numeric(a, b);
    if (an != bn) return an ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;
}

std::strong_ordering compare_build_identifier(std::string_view a, std::string_view b) {
    const bool an = all_digits(a), bn = all_digits(b);
    if (an && bn) {
        if (const auto by_value = compare_numeric(a, b); by_value != 0) return by_value;
        return a.size() <=> b.size();  // fewer leading zeros first
    }
    if (an != bn) return an ? std::strong_ordering::less : std::strong_ordering::greater;
    return a.compare(b) <=> 0;
}

template <class CompareOne>
std::strong_ordering compare_lists(const std::vector<std::string>& a,
                                   const std::vector<std::string>& b, CompareOne compare_one) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (const auto order = compare_one(a[i], b[i]); order != 0) return order;
    return a.size() <=> b.size();
}

}  // namespace

std::optional<ReleaseVersion> parse_semantic_version(std::string_view text) {
    ReleaseVersion version;
    const auto plus = text.find('+');
    if (plus != std::string_view::npos) {
        auto build = parse_identifiers(text.substr(plus + 1), false);
        if (!build) return std::nullopt;
        version.build = std::move(*build);
        text = text.substr(0, plus);
    }
    const auto minus = text.find('-');
    if (minus != std::string_view::npos) {
        auto pre = parse_identifiers(text.substr(minus + 1), true);
        if (!pre) return std::nullopt;
        version.pre = std::move(*pre);
        text = text.substr(0, minus);
    }
    const auto numbers = split(text, '.');
    if (numbers.size() != 3) return std::nullopt;
    const auto major = parse_number(numbers[0]);
    const auto minor = parse_number(numbers[1]);
    const auto patch = parse_number(numbers[2]);
    if (!major || !minor || !patch) return std::nullopt;
    version.major = *major;
    version.minor = *minor;
    version.patch = *patch;
    return version;
}

std::optional<ReleaseVersion> parse_release_version(std::string_view text) {
    text = trim_white_space(text);
    while (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
    return parse_semantic_version(text);
}

std::string version_text(const ReleaseVersion& version) {
    std::string text = std::to_string(version.major) + "." + std::to_string(version.minor) + "." +
                       std::to_string(version.patch);
    const auto append = [&](char lead, const std::vector<std::string>& ids) {
        for (std::size_t i = 0; i < ids.size(); ++i) text += (i == 0 ? lead : '.') + ids[i];
    };
    append('-', version.pre);
    append('+', version.build);
    return text;
}

std::strong_ordering compare_release_versions(const ReleaseVersion& a, const ReleaseVersion& b) {
    if (a.major != b.major) return a.major <=> b.major;
    if (a.minor != b.minor) return a.minor <=> b.minor;
    if (a.patch != b.patch) return a.patch <=> b.patch;
    if (a.pre.empty() != b.pre.empty())
        return a.pre.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    if (const auto order = compare_lists(a.pre, b.pre, compare_pre_identifier); order != 0)
        return order;
    return compare_lists(a.build, b.build, compare_build_identifier);
}

}  // namespace tovrin::updater
