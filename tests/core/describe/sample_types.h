// Small described types, used only by the tests, that between them use every kind of field the
// describe mechanism knows.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/describe/describe.h"

namespace tovrin::sample {

enum class Colour { Red, DarkBlue };
// A single value, to cover a union of one: its TypeScript declaration fits on one line, without
// leading bars.
enum class Only { One };

// Sample uses it as a list item, as a plain field and as an optional, so it shows one named type
// reached by several ways. The zeros are what an empty Sample writes for `origin`.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};

struct Rename {
    std::string from;
    std::string to;
    bool operator==(const Rename&) const = default;
};
struct Remove {
    std::string name;
    bool operator==(const Remove&) const = default;
};
// No fields, so its JSON object holds nothing but the tag, and two Resets always compare equal.
struct Reset {
    bool operator==(const Reset&) const = default;
};
using Change = std::variant<Rename, Remove, Reset>;

// Carries no data: its whole JSON form is null.
struct Ping {
    bool operator==(const Ping&) const = default;
};

// One field of every kind that is not flattened.
struct Sample {
    std::string name;
    bool enabled = false;
    std::int32_t offset = 0;
    std::uint32_t count = 0;
    std::int64_t delta = 0;
    std::uint64_t size = 0;
    double score = 0;
    // When empty, the key is still written, with null as its value.
    std::optional<std::string> note;
    // Optional like `note`, but its description leaves the key out when there is no value.
    std::optional<std::uint32_t> limit;
    std::vector<Point> points;
    // A JSON object keyed by the strings. std::map keeps them sorted, so the written order does
    // not depend on insertion.
    std::map<std::string, std::uint32_t> counts;
    // Written as an array of two-element arrays, such as [["reg",3]], which keeps order and would
    // allow a key to repeat.
    std::vector<std::pair<std::string, std::uint32_t>> pairs;
    Colour colour = Colour::Red;
    Point origin;
    std::optional<Point> target;
    // Starts as JSON null, the default of ordered_json, and is written as such.
    nlohmann::ordered_json extra;
    // A default-constructed variant holds its first alternative, so an empty Sample has a Rename
    // with two empty strings. Reordering Change would alter that default.
    Change change;
    bool operator==(const Sample&) const = default;
};

// A catalogue entry that a Card carries flattened.
struct Entry {
    std::string modId;
    std::uint32_t downloads = 0;
    bool operator==(const Entry&) const = default;
};

struct Card {
    Entry entry;
    bool installed = false;
    bool operator==(const Card&) const = default;
};

// A stored file: missing keys keep their defaults, unknown keys are kept.
struct Stored {
    std::uint32_t version = 1;
    std::string theme = "dark";
    std::optional<std::string> folder;
    // Starts as an empty object because a default-constructed ordered_json is null, which would
    // not equal the empty object left after reading a file without unknown keys.
    nlohmann::ordered_json unknown = nlohmann::ordered_json::object();
    bool operator==(const Stored&) const = default;
};

// A type that contains itself.
struct Tree {
    std::string label;
    // A vector may be declared with its element type still incomplete, which is what lets Tree
    // hold Trees. Tree has no operator==, so tests can compare its text or its description but not
    // its values.
    std::vector<Tree> children;
};

}  // namespace tovrin::sample

namespace tovrin {

// The first string is the type's name in the registry and in TypeScript; the string beside each
// enumerator is what travels in JSON.
template <>
inline constexpr auto describe<sample::Colour> = desc::enumeration(
    "Colour", desc::value(sample::Colour::Red, "red"),
    desc::value(sample::Colour::DarkBlue, "darkBlue", desc::doc("Like the night sky.")));

template <>
inline constexpr auto describe<sample::Only> =
    desc::enumeration("Only", desc::value(sample::Only::One, "one"));

template <>
inline constexpr auto describe<sample::Point> = desc::record("Point",
                                                             desc::doc("A point on the grid."),
                                                             desc::field("x", &sample::Point::x),
                                                             desc::field("y", &sample::Point::y));

// "action" is the key that tells the alternatives apart, and each alternative's first string is
// the value of that key. None of them may have a field of the same name, since both share one
// object.
template <>
inline constexpr auto describe<sample::Change> = desc::tagged_union(
    "Change", desc::doc("What to do with a profile."), "action",
    desc::alternative<sample::Rename>("rename", desc::field("from", &sample::Rename::from),
                                      desc::field("to", &sample::Rename::to)),
    desc::alternative<sample::Remove>("remove", desc::doc("Forget it."),
                                      desc::field("name", &sample::Remove::name,
                                                  desc::doc("The profile's name."))),
    desc::alternative<sample::Reset>("reset"));

template <>
inline constexpr auto describe<sample::Ping> = desc::unit("Ping", desc::doc("Travels as null."));

// The order of the fields here sets the key order in JSON and the property order in TypeScript. A
// member left out of this list would take no part in either, though operator== would still compare
// it.
template <>
inline constexpr auto describe<sample::Sample> = desc::record(
    "Sample", desc::field("name", &sample::Sample::name),
    desc::field("enabled", &sample::Sample::enabled, desc::doc("Switched on.")),
    desc::field("offset", &sample::Sample::offset), desc::field("count", &sample::Sample::count),
    desc::field("delta", &sample::Sample::delta), desc::field("size", &sample::Sample::size),
    desc::field("score", &sample::Sample::score), desc::field("note", &sample::Sample::note),
    desc::field("limit", &sample::Sample::limit, desc::omit_when_empty),
    desc::field("points", &sample::Sample::points, desc::optional_key),
    desc::field("counts", &sample::Sample::counts), desc::field("pairs", &sample::Sample::pairs),
    desc::field("colour", &sample::Sample::colour), desc::field("origin", &sample::Sample::origin),
    desc::field("target", &sample::Sample::target), desc::field("extra", &sample::Sample::extra),
    desc::field("change", &sample::Sample::change));

template <>
inline constexpr auto describe<sample::Entry> =
    desc::record("Entry", desc::field("modId", &sample::Entry::modId),
                 desc::field("downloads", &sample::Entry::downloads));

// `flatten` puts Entry's fields directly into Card's object; `inline_type` spells Entry out inside
// Card, so it gets no registration and no declaration of its own.
template <>
inline constexpr auto describe<sample::Card> = desc::record(
    "Card", desc::field("entry", &sample::Card::entry, desc::flatten, desc::inline_type),
    desc::field("installed", &sample::Card::installed));

// missing_fields_default covers the whole record, so even an empty object reads as Stored{}. The
// flattened JSON field takes the keys that no other field claims, and gives them back after the
// known ones.
template <>
inline constexpr auto describe<sample::Stored> = desc::record(
    "Stored", desc::missing_fields_default, desc::field("version", &sample::Stored::version),
    desc::field("theme", &sample::Stored::theme), desc::field("folder", &sample::Stored::folder),
    desc::field("unknownFields", &sample::Stored::unknown, desc::flatten));

template <>
inline constexpr auto describe<sample::Tree> =
    desc::record("Tree", desc::field("label", &sample::Tree::label),
                 desc::field("children", &sample::Tree::children));

}  // namespace tovrin
