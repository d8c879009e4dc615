// to_json_text: the compact JSON text of a described value (core/describe/describe.h), written
// straight into one string without building a nlohmann tree first; byte for byte what
// json::write_compact(to_json(value)) gives. Records, enumerations, optionals, vectors, maps,
// pairs and primitives are written directly; the rare shapes (tagged unions, raw JSON, records
// with flattened fields) go through the tree for their own part only.
//
// Pure functions; any thread.
#pragma once

#include <string>
#include <type_traits>

#include "core/describe/json.h"
#include "core/json/json.h"

namespace tovrin {

namespace json_text_detail {

inline constexpr std::size_t kReserveAfter = 64;

template <class Part>
constexpr bool is_flattened() {
    if constexpr (desc::is_field_v<Part>)
        return Part::flatten;
    else
        return false;
}

template <class D>
inline constexpr bool flattens_v = false;
template <class... P>
inline constexpr bool flattens_v<desc::Record<P...>> = (is_flattened<P>() || ...);

template <class T>
void append(std::string& out, const T& value);

template <class Owner, class Parts>
void append_fields(std::string& out, const Owner& owner, const Parts& parts) {
    out += '{';
    bool first = true;
    desc::each_part(parts, [&](const auto& field) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (desc::is_field_v<F>) {
            const auto& member = owner.*(field.member);
            if constexpr (F::omit_when_empty) {
                if (!member) return true;
            }
            if (!first) out += ',';
            first = false;
            json::append_compact_string(out, field.key);
            out += ':';
            if constexpr (F::omit_when_empty)
                append(out, *member);
            else
                append(out, member);
        }
        return true;
    });
    out += '}';
}

template <class T>
void append(std::string& out, const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        json::append_compact_string(out, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        out += value ? "true" : "false";
    } else if constexpr (std::is_same_v<T, double>) {
        json::append_compact_double(out, value);
    } else if constexpr (shape::is_integer_v<T> && std::is_signed_v<T>) {
        json::append_compact_integer(out, static_cast<std::int64_t>(value));
    } else if constexpr (shape::is_integer_v<T>) {
        json::append_compact_integer(out, static_cast<std::uint64_t>(value));
    } else if constexpr (shape::is_optional_v<T>) {
        if (value)
            append(out, *value);
        else
            out += "null";
    } else if constexpr (shape::is_vector_v<T>) {
        out += '[';
        const std::size_t start = out.size();
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) out += ',';
            append(out, value[i]);
            // A long list is mostly items like its first ones: room for all of them at once, so
            // the text is not copied over and over as it grows. Guessed from the first item, then
            // again from the first kReserveAfter (items of very different lengths, like lists of
            // 1 to 60 mods, make the first alone a poor guess).
            const std::size_t done = i + 1;
            if (value.size() >= kReserveAfter && (done == 1 || done == kReserveAfter))
                out.reserve(out.size() +
                            (out.size() - start + done) / done * (value.size() - done) * 9 / 8);
        }
        out += ']';
    } else if constexpr (shape::is_string_map_v<T>) {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value) {
            if (!first) out += ',';
            first = false;
            json::append_compact_string(out, key);
            out += ':';
            append(out, item);
        }
        out += '}';
    } else if constexpr (shape::is_pair_v<T>) {
        out += '[';
        append(out, value.first);
        out += ',';
        append(out, value.second);
        out += ']';
    } else if constexpr (is_record_v<T> && !flattens_v<description_t<T>>) {
        append_fields(out, value, describe<T>.parts);
    } else if constexpr (is_enumeration_v<T>) {
        for (const auto& v : describe<T>.values) {
            if (v.value == value) return json::append_compact_string(out, v.name);
        }
        out += "null";  // a value outside the description: nothing to name it by
    } else if constexpr (is_unit_v<T>) {
        out += "null";
    } else {
        out += json::write_compact(to_json(value));
    }
}

}  // namespace json_text_detail

template <class T>
void append_json_text(std::string& out, const T& value) {
    json_text_detail::append(out, value);
}

template <class T>
std::string to_json_text(const T& value) {
    std::string out;
    append_json_text(out, value);
    return out;
}

}  // namespace tovrin
