/*
 * Reads single members of a JSON object by lenient rules, turning whatever does not fit into an
 * absent value rather than an error. The readers build on one another: text_member feeds the date
 * and link readers, while integer_value feeds integer_member, whose result count_member clamps. A
 * change to one of these base rules therefore reaches every reader above it.
 */
#include "core/moddb/member_rules.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "core/moddb/mod_dates.h"
#include "core/text/white_space.h"

namespace tovrin::moddb {

namespace {

std::optional<Value> member(Value object, std::string_view key) { return object.find(key); }

// Integers are printed from their own 64-bit type because a double would lose digits:
// 9007199254740993 would come out as 9007199254740992.
std::string number_text(Value number) {
    if (number.is_number_unsigned()) return std::to_string(number.get_uint64());
    if (number.is_number_integer()) return std::to_string(number.get_int64());
    const double value = number.get_double();
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room and its error code is not looked at.
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::optional<std::int64_t> parse_decimal(std::string_view text) {
    text = trim_white_space(text);
    // std::from_chars accepts a leading minus but no plus, so "+5" needs its sign removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12abc" and "1.5" are absent, and so is a number beyond 64
    // bits, which is not clamped here.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Casting a double outside the target range is undefined behaviour, so the limits are tested
// first. The upper literal rounds to 2^63 as a double, hence >= rather than >. NaN becomes 0.
std::int64_t saturated(double value) {
    if (std::isnan(value)) return 0;
    const double truncated = std::trunc(value);
    if (truncated >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (truncated <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(truncated);
}

}  // namespace

std::optional<std::string> text_member(Value object, std::string_view key) {
    const auto value = member(object, key);
    if (!value) return std::nullopt;
    // Numbers return before the blank test; booleans, null, arrays and objects fall through to
    // absent.
    if (value->is_number()) return number_text(*value);
    if (!value->is_string()) return std::nullopt;
    const auto trimmed = trim_white_space(value->get_string());
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

std::vector<std::string> text_list_member(Value object, std::string_view key) {
    std::vector<std::string> out;
    const auto value = member(object, key);
    if (!value || !value->is_array()) return out;
    out.reserve(value->size());
    for (const Value element : value->elements()) {
        if (!element.is_string()) continue;
        const auto trimmed = trim_white_space(element.get_string());
        if (!trimmed.empty()) out.emplace_back(trimmed);
    }
    return out;
}

// Numbers are cut or clamped, strings must match exactly: the number -1.9 gives -1, but the string
// "-1.9" is absent. An unsigned 18446744073709551615 is held at 9223372036854775807.
std::optional<std::int64_t> integer_value(Value value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get_uint64();
        return v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(v);
    }
    if (value.is_number_integer()) return value.get_int64();
    if (value.is_number_float()) return saturated(value.get_double());
    if (value.is_string()) return parse_decimal(value.get_string());
    return std::nullopt;
}

std::optional<std::int64_t> integer_member(Value object, std::string_view key) {
    const auto value = member(object, key);
    if (!value) return std::nullopt;
    return integer_value(*value);
}

std::optional<std::uint32_t> count_member(Value object, std::string_view key) {
    const auto value = integer_member(object, key);
    if (!value) return std::nullopt;
    // Out-of-range counts are clamped, not dropped: -5 gives 0 and 5000000000 gives 4294967295.
    // Only an unreadable member is absent.
    if (*value < 0) return 0;
    if (*value > 4294967295LL) return 4294967295U;
    return static_cast<std::uint32_t>(*value);
}

std::optional<double> date_member(Value object, std::string_view key) {
    const auto text = text_member(object, key);
    if (!text) return std::nullopt;
    return parse_mod_db_date(*text);
}

bool is_web_link(std::string_view text) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

std::optional<std::string> link_member(Value object, std::string_view key) {
    auto text = text_member(object, key);
    if (!text || !is_web_link(*text)) return std::nullopt;
    return text;
}

std::optional<std::string> site_link(std::string_view text, std::string_view base) {
    if (is_web_link(text)) return std::string(text);
    if (text.rfind("//", 0) == 0) {
        const auto scheme_end = base.find("://");
        if (scheme_end == std::string_view::npos) return std::nullopt;
        // Keeps the base's scheme with its colon but not its slashes, since the text brings its
        // own "//".
        return std::string(base.substr(0, scheme_end + 1)) + std::string(text);
    }
    // Anything naming a scheme of its own (mailto:, javascript:, ...) is no site path.
    const auto colon = text.find(':');
    // A colon counts as a scheme mark only before the first slash: "mailto:x" is refused, while
    // "files/a:b.png" is still a path.
    const auto slash = text.find('/');
    if (colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash))
        return std::nullopt;
    if (!is_web_link(base)) return std::nullopt;
    std::string out(base);
    // Puts one slash between base and path when the path has none; an empty text gives the base
    // followed by "/".
    if (text.empty() || text.front() != '/') out += '/';
    out += text;
    return out;
}

std::optional<std::string> site_link_member(Value object, std::string_view key,
                                            std::string_view base) {
    const auto text = text_member(object, key);
    if (!text) return std::nullopt;
    return site_link(*text, base);
}

}  // namespace tovrin::moddb
