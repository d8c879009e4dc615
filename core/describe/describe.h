// describe<T>: the one declaration of a type that crosses the bridge to the page or is stored on
// disk. The type itself is a plain struct, enum, or std::variant of structs; beside it, one
// specialisation of `describe` names it and lists its fields (or values, or alternatives) with
// their JSON keys, built from the `desc::` functions below. Member pointers make the compiler check
// every field. From that declaration, generic code derives:
//   - to_json / from_json with the wire rules            (core/describe/json.h)
//   - the entry of the type in a TypeCollection          (core/describe/register.h)
//   - the TypeScript declaration of ui/src/bindings.ts   (core/describe/typescript.h)
//
//   struct DetectedPath { std::string path; PathSource source; bool exists = false; };
//
//   template <>
//   inline constexpr auto describe<DetectedPath> = desc::record("DetectedPath",
//       desc::doc("A folder as detected."),
//       desc::field("path", &DetectedPath::path),
//       desc::field("source", &DetectedPath::source),
//       desc::field("exists", &DetectedPath::exists));
//
//   template <>
//   inline constexpr auto describe<Os> = desc::enumeration("Os",
//       desc::value(Os::Windows, "windows"), desc::value(Os::Macos, "macos"), ...);
//
//   using ProfileChange = std::variant<SwitchProfile, RenameProfile, DeleteProfile>;
//   template <>
//   inline constexpr auto describe<ProfileChange> = desc::tagged_union("ProfileChange", "action",
//       desc::alternative<SwitchProfile>("switch", desc::field("name", &SwitchProfile::name)),
//       ...);
//
// Field options, after the member pointer, in any order:
//   desc::doc("...")       documentation for the TypeScript comment and the registry.
//   desc::optional_key     the key may be missing when read (the member keeps its default value);
//                          it is always written. TypeScript `key?: T`.
//   desc::omit_when_empty  for a std::optional member: left out when written without a value; a
//                          missing key reads as empty. TypeScript `key?: T` (never null).
//   desc::flatten          a record member: its fields stand directly in this object. An
//                          nlohmann::ordered_json member: its members are written as further keys
//                          of this object, and reading collects into it every key that no other
//                          field takes, in document order.
//   desc::inline_type      a record member whose shape is written in place (in the TypeScript and
//                          in the registry) instead of being registered under its own name.
// Without options a std::optional member is written as null when empty (the key is present) and
// a missing key reads as empty; any other missing key is the error "missing field `key`".
// Record option: desc::missing_fields_default — every missing key keeps the member's default.
//
// Descriptions are constexpr values without state; everything here can be used on any thread.
#pragma once

#include <array>
#include <cstddef>
#include <source_location>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

namespace tovrin {

// The primary template: a type that has no description. Specialise it beside the type.
struct NotDescribed {};
template <class T>
inline constexpr NotDescribed describe{};

namespace desc {

// The name of a described type, with the place of its declaration (captured where the name is
// written, for the registry). The place is kept as plain values: g++ 12 mislinks a
// std::source_location stored in an inline variable used by several translation units.
struct TypeName {
    std::string_view name;
    std::string_view file;
    unsigned line = 0;
    unsigned column = 0;
#if defined(__cpp_lib_source_location)
    consteval TypeName(const char* type_name,
                       std::source_location at = std::source_location::current())
        : name(type_name), file(at.file_name()), line(at.line()), column(at.column()) {}
#else
    // clang 14 with this standard library has no std::source_location (the fuzz targets are
    // built with it); its builtins give the same place.
    consteval TypeName(const char* type_name, const char* at_file = __builtin_FILE(),
                       unsigned at_line = __builtin_LINE(), unsigned at_column = __builtin_COLUMN())
        : name(type_name), file(at_file), line(at_line), column(at_column) {}
#endif
};

struct Doc {
    std::string_view text;
};
constexpr Doc doc(std::string_view text) { return Doc{text}; }

struct OptionalKey {};
struct OmitWhenEmpty {};
struct Flatten {};
struct InlineType {};
struct MissingFieldsDefault {};
inline constexpr OptionalKey optional_key{};
inline constexpr OmitWhenEmpty omit_when_empty{};
inline constexpr Flatten flatten{};
inline constexpr InlineType inline_type{};
inline constexpr MissingFieldsDefault missing_fields_default{};

template <class Part>
constexpr std::string_view doc_text(const Part& part) {
    if constexpr (std::is_same_v<Part, Doc>) return part.text;
    return {};
}

// The text of the desc::doc among `parts`, or "" when there is none.
template <class... Parts>
constexpr std::string_view doc_of(const Parts&... parts) {
    std::string_view text;
    for (std::string_view t : {std::string_view{}, doc_text(parts)...}) {
        if (!t.empty()) text = t;
    }
    return text;
}

template <class Option, class... Options>
inline constexpr bool has_option = (std::is_same_v<Option, Options> || ...);

// One member of a record (or of a union alternative) under its JSON key.
template <class Owner, class Member, class... Options>
struct Field {
    using owner_type = Owner;
    using member_type = Member;
    static constexpr bool optional_key = has_option<OptionalKey, Options...>;
    static constexpr bool omit_when_empty = has_option<OmitWhenEmpty, Options...>;
    static constexpr bool flatten = has_option<Flatten, Options...>;
    static constexpr bool inline_type = has_option<InlineType, Options...>;

    std::string_view key;
    Member Owner::*member;
    std::string_view doc;
};

template <class Option>
inline constexpr bool is_field_option_v =
    std::is_same_v<Option, Doc> || std::is_same_v<Option, OptionalKey> ||
    std::is_same_v<Option, OmitWhenEmpty> || std::is_same_v<Option, Flatten> ||
    std::is_same_v<Option, InlineType>;

template <class Owner, class Member, class... Options>
constexpr Field<Owner, Member, Options...> field(std::string_view key, Member Owner::*member,
                                                 Options... options) {
    static_assert((is_field_option_v<Options> && ...),
                  "field options are desc::doc, optional_key, omit_when_empty, flatten and "
                  "inline_type");
    return {key, member, doc_of(options...)};
}

template <class T>
inline constexpr bool is_field_v = false;
template <class Owner, class Member, class... Options>
inline constexpr bool is_field_v<Field<Owner, Member, Options...>> = true;

// A struct travelling as a JSON object. `parts` holds the fields and the record's options.
template <class... Parts>
struct Record {
    static constexpr bool missing_fields_default = has_option<MissingFieldsDefault, Parts...>;
    TypeName name;
    std::string_view doc;
    std::tuple<Parts...> parts;
};

template <class Part>
inline constexpr bool is_record_part_v =
    is_field_v<Part> || std::is_same_v<Part, Doc> || std::is_same_v<Part, MissingFieldsDefault>;

template <class... Parts>
constexpr Record<Parts...> record(TypeName name, Parts... parts) {
    static_assert((is_record_part_v<Parts> && ...),
                  "a record lists desc::doc, desc::missing_fields_default and fields");
    return {name, doc_of(parts...), {parts...}};
}

// An enum travelling as one of its names, a JSON string.
template <class E>
struct EnumValue {
    E value;
    std::string_view name;
    std::string_view doc;
};

template <class E>
constexpr EnumValue<E> value(E v, std::string_view name, Doc text = {}) {
    return {v, name, text.text};
}

template <class E, std::size_t N>
struct Enumeration {
    TypeName name;
    std::string_view doc;
    std::array<EnumValue<E>, N> values;
};

template <class E, class... More>
constexpr Enumeration<E, 1 + sizeof...(More)> enumeration(TypeName name, Doc text,
                                                          EnumValue<E> first, More... more) {
    return {name, text.text, {first, more...}};
}
template <class E, class... More>
constexpr Enumeration<E, 1 + sizeof...(More)> enumeration(TypeName name, EnumValue<E> first,
                                                          More... more) {
    return {name, {}, {first, more...}};
}

// One alternative of an internally tagged union: the record type A under the tag `tag`, with
// its fields listed here (the alternative is not a named type of its own).
template <class A, class... Parts>
struct Alternative {
    using type = A;
    std::string_view tag;
    std::string_view doc;
    std::tuple<Parts...> parts;
};

template <class Part>
inline constexpr bool is_alternative_part_v = is_field_v<Part> || std::is_same_v<Part, Doc>;

template <class A, class... Parts>
constexpr Alternative<A, Parts...> alternative(std::string_view tag, Parts... parts) {
    static_assert((is_alternative_part_v<Parts> && ...),
                  "an alternative lists desc::doc and fields");
    return {tag, doc_of(parts...), {parts...}};
}

// A std::variant of records travelling as one JSON object whose member `tag_key` names the
// alternative and whose other members are the alternative's fields. The alternatives are listed
// in the variant's order.
template <class... Alternatives>
struct TaggedUnion {
    TypeName name;
    std::string_view doc;
    std::string_view tag_key;
    std::tuple<Alternatives...> alternatives;
};

template <class... Alternatives>
constexpr TaggedUnion<Alternatives...> tagged_union(TypeName name, Doc text,
                                                    std::string_view tag_key,
                                                    Alternatives... alternatives) {
    return {name, text.text, tag_key, {alternatives...}};
}
template <class... Alternatives>
constexpr TaggedUnion<Alternatives...> tagged_union(TypeName name, std::string_view tag_key,
                                                    Alternatives... alternatives) {
    return {name, {}, tag_key, {alternatives...}};
}

// A type without content (an empty struct); it travels as null.
struct Unit {
    TypeName name;
    std::string_view doc;
};
constexpr Unit unit(TypeName name, Doc text = {}) { return {name, text.text}; }

// Calls `visit(part)` for each part in order while it returns true; false when one returned false.
template <class Tuple, class Visit>
bool each_part(const Tuple& parts, Visit&& visit) {
    return std::apply([&](const auto&... part) { return (visit(part) && ...); }, parts);
}

}  // namespace desc

// Set to true beside the description of a type whose values are long (lists of thousands of
// records): command replies of that type are then sent as JSON text written straight
// (core/describe/json_text.h) instead of through a JSON tree.
template <class T>
inline constexpr bool json_text_preferred = false;

// A reply type whose JSON text is that of another described type, written its own way by
// to_json_text (it must be json_text_preferred): the command registry and the page's
// declarations name `type`. Every other type is sent as itself.
template <class T>
struct sent_as {
    using type = T;
};
template <class T>
using sent_as_t = typename sent_as<T>::type;

// What kind of description a type has.
template <class T>
using description_t = std::remove_cvref_t<decltype(describe<T>)>;

template <class D>
inline constexpr bool is_record_description_v = false;
template <class... P>
inline constexpr bool is_record_description_v<desc::Record<P...>> = true;

template <class D>
inline constexpr bool is_enum_description_v = false;
template <class E, std::size_t N>
inline constexpr bool is_enum_description_v<desc::Enumeration<E, N>> = true;

template <class D>
inline constexpr bool is_union_description_v = false;
template <class... A>
inline constexpr bool is_union_description_v<desc::TaggedUnion<A...>> = true;

template <class T>
inline constexpr bool is_described_v = !std::is_same_v<description_t<T>, NotDescribed>;
template <class T>
inline constexpr bool is_record_v = is_record_description_v<description_t<T>>;
template <class T>
inline constexpr bool is_enumeration_v = is_enum_description_v<description_t<T>>;
template <class T>
inline constexpr bool is_tagged_union_v = is_union_description_v<description_t<T>>;
template <class T>
inline constexpr bool is_unit_v = std::is_same_v<description_t<T>, desc::Unit>;

// True when the alternatives of T's tagged union are exactly T's variant alternatives, in order.
template <class T, class D = description_t<T>>
inline constexpr bool union_matches_variant_v = false;
template <class T, class... A>
inline constexpr bool union_matches_variant_v<T, desc::TaggedUnion<A...>> =
    std::is_same_v<T, std::variant<typename A::type...>>;

}  // namespace tovrin
