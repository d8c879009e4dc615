// The non-template half of core/describe/json.h: primitives, and the error texts in serde's words.
#include <charconv>
#include <cmath>
#include <limits>

#include "core/describe/json_errors.h"

namespace tovrin::json_detail {

namespace {

// A double as Rust prints it for serde's messages: shortest round-trip digits, never an
// exponent, and ".0" after a whole number.
std::string float_text(double value) {
    // NaN and the infinities have no decimal point either, so they must leave before the ".0" step
    // below, which would turn "inf" into "inf.0".
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[400];  // the longest fixed form of a double is about 330 characters
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // to_chars writes no terminating null, so the end of the text comes from result.ptr. For 3.0
    // the buffer holds just "3", which the next line completes to "3.0"; 0.1 stays "0.1".
    std::string text(buffer, result.ptr);
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

// A string quoted as Rust's Debug format does: quotes, backslashes and control characters
// escaped, everything else as it is.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    // Read as unsigned char so that the bytes of a multi-byte UTF-8 character, 0x80 and up,
    // compare above 0x20 and pass through unchanged. As a negative signed char they would be taken
    // for control characters.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    static constexpr char hex[] = "0123456789abcdef";
                    out += "\\u{";
                    if (c >= 0x10) out += hex[c >> 4];
                    out += hex[c & 0xf];
                    out += '}';
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// What a JSON value is, for "invalid type: {}, expected {}".
std::string unexpected(Value value) {
    switch (value.kind()) {
        case Value::Kind::Boolean:
            return value.get_boolean() ? "boolean `true`" : "boolean `false`";
        case Value::Kind::Unsigned:
            return "integer `" + std::to_string(value.get_uint64()) + "`";
        case Value::Kind::Integer:
            return "integer `" + std::to_string(value.get_int64()) + "`";
        case Value::Kind::Float:
            return "floating point `" + float_text(value.get_double()) + "`";
        case Value::Kind::String:
            return "string " + quoted(value.get_string());
        case Value::Kind::Array:
            return "sequence";
        case Value::Kind::Object:
            return "map";
        case Value::Kind::Null:
            break;
    }
    return "null";
}

// For a value of the right kind but outside the range, where invalid_type is for the wrong kind:
// 3000000000 read as i32 gives "invalid value: integer `3000000000`, expected i32".
std::string invalid_value(Value got, std::string_view expected) {
    return "invalid value: " + unexpected(got) + ", expected " + std::string(expected);
}

// Range-checks against N before narrowing, and writes `out` only on success, so a failed read
// leaves the caller's value as it was. Floating point input is an invalid type even when it is
// whole, such as 3.0.
template <class N>
ReadError read_integer(Value in, N& out, std::string_view name) {
    constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<N>::max());
    constexpr auto min = static_cast<std::int64_t>(std::numeric_limits<N>::min());
    // Tried first so that numbers above the int64 maximum are compared as unsigned and never pass
    // through a signed type.
    if (in.is_number_unsigned()) {
        const auto value = in.get_uint64();
        if (value > max) return invalid_value(in, name);
        out = static_cast<N>(value);
        return std::nullopt;
    }
    if (in.is_number_integer()) {
        const auto value = in.get_int64();
        // The sign test must guard the cast: -5 converted to unsigned would be a huge number and
        // exceed the maximum of every N. For u32 the minimum is 0, so -5 is already refused by the
        // first half.
        if (value < min || (value > 0 && static_cast<std::uint64_t>(value) > max)) {
            return invalid_value(in, name);
        }
        out = static_cast<N>(value);
        return std::nullopt;
    }
    return invalid_type(in, name);
}

bool is_known(std::span<const std::string_view> known, std::string_view key) {
    for (std::string_view k : known) {
        if (k == key) return true;
    }
    return false;
}

}  // namespace

ReadError read_primitive(Value in, std::string& out) {
    if (!in.is_string()) return invalid_type(in, "a string");
    out = in.get_string();
    return std::nullopt;
}

ReadError read_primitive(Value in, bool& out) {
    if (!in.is_boolean()) return invalid_type(in, "a boolean");
    out = in.get_boolean();
    return std::nullopt;
}

ReadError read_primitive(Value in, std::int32_t& out) { return read_integer(in, out, "i32"); }
ReadError read_primitive(Value in, std::uint32_t& out) {
    return read_integer(in, out, "u32");
}
ReadError read_primitive(Value in, std::int64_t& out) { return read_integer(in, out, "i64"); }
ReadError read_primitive(Value in, std::uint64_t& out) {
    return read_integer(in, out, "u64");
}

ReadError read_primitive(Value in, double& out) {
    // Integers are accepted too, so 3 reads as 3.0, unlike read_integer, which takes no floating
    // point number.
    if (!in.is_number()) return invalid_type(in, "f64");
    out = in.get_double();
    return std::nullopt;
}

std::string expected_kind(std::string_view kind, std::string_view name) {
    std::string text(kind);
    text += name;
    return text;
}

std::string invalid_type(Value got, std::string_view expected) {
    return "invalid type: " + unexpected(got) + ", expected " + std::string(expected);
}

std::string invalid_length(std::size_t length, std::string_view expected) {
    return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

std::string missing_field(std::string_view key) {
    return "missing field `" + std::string(key) + "`";
}

// The wording follows the number of names: none, one, two joined by "or", and from three on a
// list, as in "unknown variant `x`, expected one of `a`, `b`, `c`".
std::string unknown_variant(std::string_view got, std::span<const std::string_view> expected) {
    std::string text = "unknown variant `" + std::string(got) + "`, ";
    auto quote = [](std::string_view name) {
        std::string quoted(1, '`');
        quoted.append(name);
        quoted += '`';
        return quoted;
    };
    switch (expected.size()) {
        case 0:
            return text + "there are no variants";
        case 1:
            return text + "expected " + quote(expected[0]);
        case 2:
            return text + "expected " + quote(expected[0]) + " or " + quote(expected[1]);
        default:
            break;
    }
    text += "expected one of ";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (i > 0) text += ", ";
        text += quote(expected[i]);
    }
    return text;
}

Json unknown_members(Value object, std::span<const std::string_view> known) {
    // Starts as an empty object, not null, so the result is an object even when every key is
    // known.
    Json members = Json::object();
    for (const Value::Member& member : object.members()) {
        // Assignment by key means a repeated unknown key keeps its first position and takes the
        // last value. The known keys are searched one by one for each member.
        if (!is_known(known, member.key())) members[std::string(member.key())] = member.value().to_tree();
    }
    return members;
}

// Existing keys win, so a value already in `object` is never replaced by one from `members`; new
// keys go to the end in their own order. `object` must be an object or null, since nlohmann turns
// null into an object on the first insertion but throws for other kinds.
void merge_members(Json& object, const Json& members) {
    if (!members.is_object()) return;
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (!object.contains(it.key())) object[it.key()] = it.value();
    }
}

}  // namespace tovrin::json_detail
