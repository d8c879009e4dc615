// Recognises the standard containers that the describe mechanism maps to JSON shapes: optional
// (value or null), vector (array), std::map or nlohmann::ordered_map from string (object), pair
// (two-element array) and nlohmann::ordered_json (any JSON value). Compile-time only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tovrin::shape {

template <class T>
struct Optional : std::false_type {};
template <class T>
struct Optional<std::optional<T>> : std::true_type {};

template <class T>
struct Vector : std::false_type {};
template <class T, class A>
struct Vector<std::vector<T, A>> : std::true_type {};

template <class T>
struct StringMap : std::false_type {};
template <class V, class C, class A>
struct StringMap<std::map<std::string, V, C, A>> : std::true_type {};
// Keeps its keys in the order they were added.
template <class V, class C, class A>
struct StringMap<nlohmann::ordered_map<std::string, V, C, A>> : std::true_type {};

template <class T>
struct Pair : std::false_type {};
template <class A, class B>
struct Pair<std::pair<A, B>> : std::true_type {};

template <class T>
inline constexpr bool is_optional_v = Optional<T>::value;
template <class T>
inline constexpr bool is_vector_v = Vector<T>::value && !std::is_same_v<T, std::vector<bool>>;
template <class T>
inline constexpr bool is_string_map_v = StringMap<T>::value;
template <class T>
inline constexpr bool is_pair_v = Pair<T>::value;
template <class T>
inline constexpr bool is_raw_json_v = std::is_same_v<T, nlohmann::ordered_json>;

// The integer types a field may have; JSON and TypeScript carry all of them as numbers.
template <class T>
inline constexpr bool is_integer_v =
    std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t> ||
    std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>;

template <class T>
inline constexpr bool unsupported_v = false;

}  // namespace tovrin::shape
