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
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[400];  // the longest fixed form of a double is about 330 characters
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

// A string quoted as Rust's Debug format does: quotes, backslashes and control characters
// escaped, everything else as it is.
std::string quoted(const std::string& text) {
    std::string out = "\"";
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
std::string unexpected(const Json& value) {
    switch (value.type()) {
        case Json::value_t::boolean:
            return value.get<bool>() ? "boolean `true`" : "boolean `false`";
        case Json::value_t::number_unsigned:
            return "integer `" + std::to_string(value.get<std::uint64_t>()) + "`";
        case Json::value_t::number_integer:
            return "integer `" + std::to_string(value.get<std::int64_t>()) + "`";
        case Json::value_t::number_float:
            return "floating point `" + float_text(value.get<double>()) + "`";
        case Json::value_t::string:
            return "string " + quoted(value.get_ref<const std::string&>());
        case Json::value_t::array:
            return "sequence";
        case Json::value_t::object:
            return "map";
        case Json::value_t::binary:
            return "byte array";
        case Json::value_t::null:
        case Json::value_t::discarded:
            break;
    }
    return "null";
}

std::string invalid_value(const Json& got, std::string_view expected) {
    return "invalid value: " + unexpected(got) + ", expected " + std::string(expected);
}

template <class N>
ReadError read_integer(const Json& in, N& out, std::string_view name) {
    constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<N>::max());
    constexpr auto min = static_cast<std::int64_t>(std::numeric_limits<N>::min());
    if (in.is_number_unsigned()) {
        const auto value = in.get<std::uint64_t>();
        if (value > max) return invalid_value(in, name);
        out = static_cast<N>(value);
        return std::nullopt;
    }
    if (in.is_number_integer()) {
        const auto value = in.get<std::int64_t>();
        if (value < min || (value > 0 && static_cast<std::uint64_t>(value) > max)) {
            return invalid_value(in, name);
        }
        out = static_cast<N>(value);
        return std::nullopt;
    }
    return invalid_type(in, name);
}

bool is_known(std::span<const std::string_view> known, const std::string& key) {
    for (std::string_view k : known) {
        if (k == key) return true;
    }
    return false;
}

}  // namespace

ReadError read_primitive(const Json& in, std::string& out) {
    if (!in.is_string()) return invalid_type(in, "a string");
    out = in.get_ref<const std::string&>();
    return std::nullopt;
}

ReadError read_primitive(const Json& in, bool& out) {
    if (!in.is_boolean()) return invalid_type(in, "a boolean");
    out = in.get<bool>();
    return std::nullopt;
}

ReadError read_primitive(const Json& in, std::int32_t& out) { return read_integer(in, out, "i32"); }
ReadError read_primitive(const Json& in, std::uint32_t& out) {
    return read_integer(in, out, "u32");
}
ReadError read_primitive(const Json& in, std::int64_t& out) { return read_integer(in, out, "i64"); }
ReadError read_primitive(const Json& in, std::uint64_t& out) {
    return read_integer(in, out, "u64");
}

ReadError read_primitive(const Json& in, double& out) {
    if (!in.is_number()) return invalid_type(in, "f64");
    out = in.get<double>();
    return std::nullopt;
}

std::string expected_kind(std::string_view kind, std::string_view name) {
    std::string text(kind);
    text += name;
    return text;
}

std::string invalid_type(const Json& got, std::string_view expected) {
    return "invalid type: " + unexpected(got) + ", expected " + std::string(expected);
}

std::string invalid_length(std::size_t length, std::string_view expected) {
    return "invalid length " + std::to_string(length) + ", expected " + std::string(expected);
}

std::string missing_field(std::string_view key) {
    return "missing field `" + std::string(key) + "`";
}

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

Json unknown_members(const Json& object, std::span<const std::string_view> known) {
    Json members = Json::object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!is_known(known, it.key())) members[it.key()] = it.value();
    }
    return members;
}

void merge_members(Json& object, const Json& members) {
    if (!members.is_object()) return;
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (!object.contains(it.key())) object[it.key()] = it.value();
    }
}

}  // namespace tovrin::json_detail
