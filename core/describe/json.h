// to_json / from_json: JSON for every described type (core/describe/describe.h) and the standard
// containers around them, over nlohmann::ordered_json.
//
// Writing: a record becomes an object with its keys in declaration order; an empty std::optional
// is null with the key present (unless the field is omit_when_empty); an enumeration is its name;
// a tagged union is an object with its tag first; a unit is null; a pair is a two-element array;
// a map from string is an object. Writing cannot fail.
//
// Reading never throws. A failure is a text in serde's words, naming only the innermost problem,
// e.g. "missing field `name`", "invalid type: string \"x\", expected a boolean",
// "unknown variant `x`, expected one of `a`, `b`", "invalid value: integer `-1`, expected u32".
// Keys that no field names are ignored, unless a flattened nlohmann::ordered_json collects them.
// Integers must be whole JSON numbers without a fraction or exponent and fit the member's type;
// a double accepts any number.
//
// Pure functions; any thread. Include this header only where values are encoded or decoded (it
// brings in nlohmann/json.hpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/describe/describe.h"
#include "core/describe/json_enum_object.h"
#include "core/describe/json_errors.h"
#include "core/describe/shape_traits.h"
#include "core/result.h"

namespace tovrin {

template <class T>
nlohmann::ordered_json to_json(const T& value);

template <class T>
Result<T, std::string> from_json(const nlohmann::ordered_json& json);
// The same for a value of a json::Document (or a view of a tree): one reader for both.
template <class T>
Result<T, std::string> from_json(json::Value json);

namespace json_detail {

template <class T>
void write(const T& value, Json& out);
template <class T>
ReadError read(Value in, T& out);

// --- records and union alternatives: their fields ---

template <class Owner, class Parts>
void write_fields(const Owner& owner, const Parts& parts, Json& object) {
    desc::each_part(parts, [&](const auto& field) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (desc::is_field_v<F>) {
            using M = typename F::member_type;
            const M& member = owner.*(field.member);
            if constexpr (F::flatten && shape::is_raw_json_v<M>) {
                merge_members(object, member);
            } else if constexpr (F::flatten) {
                write_fields(member, describe<M>.parts, object);
            } else if constexpr (F::omit_when_empty) {
                if (member) write(*member, object[std::string(field.key)]);
            } else {
                write(member, object[std::string(field.key)]);
            }
        }
        return true;
    });
}

// The keys that the fields take, including those of flattened records.
template <class Parts>
void append_known_keys(const Parts& parts, std::vector<std::string_view>& keys) {
    desc::each_part(parts, [&](const auto& field) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (desc::is_field_v<F>) {
            using M = typename F::member_type;
            if constexpr (!F::flatten)
                keys.push_back(field.key);
            else if constexpr (!shape::is_raw_json_v<M>)
                append_known_keys(describe<M>.parts, keys);
        }
        return true;
    });
}

// Reads the fields of `parts` from `object` into `owner`. `top_parts` are the fields of the
// object as a whole, whose keys a flattened ordered_json does not collect.
template <class Owner, class Parts, class TopParts>
ReadError read_fields(Value object, Owner& owner, const Parts& parts,
                      const TopParts& top_parts, bool missing_fields_default) {
    ReadError error;
    desc::each_part(parts, [&](const auto& field) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (desc::is_field_v<F>) {
            using M = typename F::member_type;
            M& member = owner.*(field.member);
            if constexpr (F::flatten && shape::is_raw_json_v<M>) {
                std::vector<std::string_view> known;
                append_known_keys(top_parts, known);
                member = unknown_members(object, known);
            } else if constexpr (F::flatten) {
                error = read_fields(object, member, describe<M>.parts, top_parts,
                                    description_t<M>::missing_fields_default);
            } else {
                if (const auto found = object.find(field.key)) {
                    error = read(*found, member);
                } else if (!(F::optional_key || F::omit_when_empty || shape::is_optional_v<M> ||
                             missing_fields_default)) {
                    error = missing_field(field.key);
                }
            }
        }
        return !error;
    });
    return error;
}

// --- enumerations ---

template <class E>
constexpr auto enum_names() {
    constexpr const auto& values = describe<E>.values;
    std::array<std::string_view, values.size()> names{};
    for (std::size_t i = 0; i < values.size(); ++i) names[i] = values[i].name;
    return names;
}

template <class E>
void write_enum(E value, Json& out) {
    for (const auto& v : describe<E>.values) {
        if (v.value == value) {
            out = std::string(v.name);
            return;
        }
    }
    out = nullptr;  // a value outside the description: nothing to name it by
}

template <class E>
ReadError read_enum(Value in, E& out) {
    if constexpr (reads_variant_object<E>) {
        if (in.is_object() && in.size() == 1) {
            const Value::Member only = *in.members().begin();
            if (only.value().is_null()) {
                const Json key(std::string(only.key()));
                return read_enum(Value(key), out);
            }
        }
    }
    if (!in.is_string()) return invalid_type(in, "a string");
    const std::string_view text = in.get_string();
    for (const auto& v : describe<E>.values) {
        if (v.name == text) {
            out = v.value;
            return std::nullopt;
        }
    }
    static constexpr auto names = enum_names<E>();
    return unknown_variant(text, names);
}

// --- internally tagged unions ---

template <class T>
constexpr auto union_tags() {
    constexpr const auto& d = describe<T>;
    return std::apply([](const auto&... alt) { return std::array{alt.tag...}; }, d.alternatives);
}

template <class Alternative, class A>
void write_alternative(const Alternative& alt, std::string_view tag_key, const A& value,
                       Json& out) {
    out[std::string(tag_key)] = std::string(alt.tag);
    write_fields(value, alt.parts, out);
}

template <class T>
void write_union(const T& value, Json& out) {
    static_assert(union_matches_variant_v<T>, "list the alternatives in the variant's order");
    constexpr const auto& d = describe<T>;
    out = Json::object();
    auto write_held = [&]<std::size_t... I>(std::index_sequence<I...>) {
        auto write_if_held = [&]<std::size_t Index>(std::integral_constant<std::size_t, Index>) {
            if (value.index() != Index) return false;
            write_alternative(std::get<Index>(d.alternatives), d.tag_key, std::get<Index>(value),
                              out);
            return true;
        };
        (write_if_held(std::integral_constant<std::size_t, I>{}) || ...);
    };
    write_held(std::make_index_sequence<std::variant_size_v<T>>{});
}

template <class T>
ReadError read_union(Value in, T& out) {
    static_assert(union_matches_variant_v<T>, "list the alternatives in the variant's order");
    constexpr const auto& d = describe<T>;
    if (!in.is_object()) {
        return invalid_type(in, "internally tagged enum " + std::string(d.name.name));
    }
    const auto tag = in.find(d.tag_key);
    if (!tag) return missing_field(d.tag_key);
    if (!tag->is_string()) return invalid_type(*tag, "variant identifier");
    const std::string_view name = tag->get_string();
    ReadError error;
    auto read_if_named = [&]<std::size_t Index>(std::integral_constant<std::size_t, Index>) {
        const auto& alt = std::get<Index>(d.alternatives);
        if (alt.tag != name) return false;
        std::variant_alternative_t<Index, T> value{};
        error = read_fields(in, value, alt.parts, alt.parts, false);
        if (!error) out.template emplace<Index>(std::move(value));
        return true;
    };
    auto read_named = [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (read_if_named(std::integral_constant<std::size_t, I>{}) || ...);
    };
    const bool known = read_named(std::make_index_sequence<std::variant_size_v<T>>{});
    if (!known) {
        static constexpr auto tags = union_tags<T>();
        return unknown_variant(name, tags);
    }
    return error;
}

// --- any value ---

template <class T>
void write(const T& value, Json& out) {
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool> ||
                  shape::is_integer_v<T> || std::is_same_v<T, double> || shape::is_raw_json_v<T>) {
        out = value;
    } else if constexpr (shape::is_optional_v<T>) {
        if (value)
            write(*value, out);
        else
            out = nullptr;
    } else if constexpr (shape::is_vector_v<T>) {
        out = Json::array();
        for (const auto& item : value) write(item, out.emplace_back());
    } else if constexpr (shape::is_string_map_v<T>) {
        out = Json::object();
        for (const auto& [key, item] : value) write(item, out[key]);
    } else if constexpr (shape::is_pair_v<T>) {
        out = Json::array();
        write(value.first, out.emplace_back());
        write(value.second, out.emplace_back());
    } else if constexpr (is_record_v<T>) {
        out = Json::object();
        write_fields(value, describe<T>.parts, out);
    } else if constexpr (is_enumeration_v<T>) {
        write_enum(value, out);
    } else if constexpr (is_tagged_union_v<T>) {
        write_union(value, out);
    } else if constexpr (is_unit_v<T>) {
        out = nullptr;
    } else {
        static_assert(shape::unsupported_v<T>, "no JSON shape for this type: describe it");
    }
}

template <class T>
ReadError read(Value in, T& out) {
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool> ||
                  shape::is_integer_v<T> || std::is_same_v<T, double>) {
        return read_primitive(in, out);
    } else if constexpr (shape::is_raw_json_v<T>) {
        out = in.to_tree();
        return std::nullopt;
    } else if constexpr (shape::is_optional_v<T>) {
        if (in.is_null()) {
            out.reset();
            return std::nullopt;
        }
        return read(in, out.emplace());
    } else if constexpr (shape::is_vector_v<T>) {
        if (!in.is_array()) return invalid_type(in, "a sequence");
        out.clear();
        out.reserve(in.size());
        for (Value item : in.elements()) {
            if (auto error = read(item, out.emplace_back())) return error;
        }
        return std::nullopt;
    } else if constexpr (shape::is_string_map_v<T>) {
        if (!in.is_object()) return invalid_type(in, "a map");
        out.clear();
        for (const Value::Member& member : in.members()) {
            if (auto error = read(member.value(), out[std::string(member.key())])) return error;
        }
        return std::nullopt;
    } else if constexpr (shape::is_pair_v<T>) {
        constexpr std::string_view expected = "a tuple of size 2";
        if (!in.is_array()) return invalid_type(in, expected);
        if (in.size() != 2) return invalid_length(in.size(), expected);
        if (auto error = read(in.at(0), out.first)) return error;
        return read(in.at(1), out.second);
    } else if constexpr (is_record_v<T>) {
        constexpr const auto& d = describe<T>;
        if (!in.is_object()) return invalid_type(in, expected_kind("struct ", d.name.name));
        return read_fields(in, out, d.parts, d.parts, d.missing_fields_default);
    } else if constexpr (is_enumeration_v<T>) {
        return read_enum(in, out);
    } else if constexpr (is_tagged_union_v<T>) {
        return read_union(in, out);
    } else if constexpr (is_unit_v<T>) {
        if (in.is_null()) return std::nullopt;
        return invalid_type(in, expected_kind("unit struct ", describe<T>.name.name));
    } else {
        static_assert(shape::unsupported_v<T>, "no JSON shape for this type: describe it");
    }
}

}  // namespace json_detail

template <class T>
nlohmann::ordered_json to_json(const T& value) {
    nlohmann::ordered_json out;
    json_detail::write(value, out);
    return out;
}

template <class T>
Result<T, std::string> from_json(json::Value json) {
    T out{};
    if (auto error = json_detail::read(json, out)) return Err{std::move(*error)};
    return out;
}

template <class T>
Result<T, std::string> from_json(const nlohmann::ordered_json& json) {
    return from_json<T>(json::Value(json));
}

}  // namespace tovrin
