// data_type_of<T>(types): the registry's DataType for the C++ type T, registering every described
// type it reaches. This is the definition operation of every named type: a described type is
// registered once (a placeholder first, then its definition, which registers the types its fields
// use) and the caller receives a reference to it; a type already present is not built again.
// Containers map to the unnamed shapes around their items: std::optional → nullable,
// std::vector → list, std::map or nlohmann::ordered_map from std::string → map, std::pair → two-element tuple,
// nlohmann::ordered_json → any JSON value. Single-threaded, like the collection it fills.
#pragma once

#include <string>
#include <type_traits>
#include <variant>

#include "core/describe/data_type.h"
#include "core/describe/describe.h"
#include "core/describe/shape_traits.h"
#include "core/describe/type_collection.h"

namespace tovrin {

// Declared ahead of the helpers because they and this function call each other: a field's type may
// be a described type, whose definition has fields of its own.
template <class T>
DataType data_type_of(TypeCollection& types);

namespace register_detail {

// Call it only for a T that passes shape::is_integer_v: the branches cover exactly those types,
// and there is no return for another one.
template <class T>
constexpr Primitive integer_primitive() {
    if constexpr (std::is_same_v<T, std::int32_t>) return Primitive::I32;
    if constexpr (std::is_same_v<T, std::uint32_t>) return Primitive::U32;
    if constexpr (std::is_same_v<T, std::int64_t>) return Primitive::I64;
    if constexpr (std::is_same_v<T, std::uint64_t>) return Primitive::U64;
}

template <class Owner, class Parts>
std::vector<FieldType> fields_of(const Parts& parts, TypeCollection& types);

// The bare structure, without name or registration. register_named reaches it through
// definition_of to define a named record, and field_type uses it to place a record inline.
template <class T>
StructType struct_of(TypeCollection& types) {
    return StructType{fields_of<T>(describe<T>.parts, types)};
}

template <class F>
FieldType field_type(const F& field, TypeCollection& types) {
    using Member = typename F::member_type;
    FieldType out;
    out.name = std::string(field.key);
    out.doc = std::string(field.doc);
    // Either flag means the key may be absent from the object.
    out.optional = F::optional_key || F::omit_when_empty;
    out.flatten = F::flatten;
    if constexpr (F::inline_type) {
        static_assert(is_record_v<Member>, "desc::inline_type needs a described record");
        // The member's structure is embedded in the field, so this field does not register Member
        // under its name; the types that Member's own fields use are still registered.
        out.type = DataType{struct_of<Member>(types)};
    } else if constexpr (F::omit_when_empty) {
        static_assert(shape::is_optional_v<Member>, "desc::omit_when_empty needs a std::optional");
        // The optional is unwrapped because an empty one is left out rather than written as null:
        // a std::optional<std::string> becomes a plain String with `optional` set. Without
        // omit_when_empty the same member goes to the last branch and becomes a nullable String.
        out.type = data_type_of<typename Member::value_type>(types);
    } else {
        static_assert(!F::flatten || is_record_v<Member> || shape::is_raw_json_v<Member>,
                      "desc::flatten needs a described record or an nlohmann::ordered_json");
        out.type = data_type_of<Member>(types);
    }
    return out;
}

template <class Owner, class Parts>
std::vector<FieldType> fields_of(const Parts& parts, TypeCollection& types) {
    std::vector<FieldType> fields;
    desc::each_part(parts, [&](const auto& part) {
        using P = std::remove_cvref_t<decltype(part)>;
        if constexpr (desc::is_field_v<P>) {
            // A base class is accepted as well as Owner itself, so a description may list
            // inherited members.
            static_assert(std::is_base_of_v<typename P::owner_type, Owner>,
                          "a field's member pointer must belong to the described type");
            fields.push_back(field_type(part, types));
        }
        return true;
    });
    return fields;
}

// Each variant gets an empty field list, as an enumeration's values carry no data; it needs no
// collection because nothing else is reached.
template <class T>
EnumType plain_enum_of() {
    EnumType out;
    for (const auto& v : describe<T>.values) {
        out.variants.push_back(VariantType{std::string(v.name), std::string(v.doc), {}});
    }
    return out;
}

// Each alternative's fields are placed directly in its variant, so the alternative's own type is
// not registered here, only the types its fields reach.
template <class T>
EnumType tagged_union_of(TypeCollection& types) {
    static_assert(union_matches_variant_v<T>, "list the alternatives in the variant's order");
    constexpr const auto& d = describe<T>;
    EnumType out;
    out.representation = EnumRepresentation::InternallyTagged;
    out.tag = std::string(d.tag_key);
    desc::each_part(d.alternatives, [&](const auto& alt) {
        using A = typename std::remove_cvref_t<decltype(alt)>::type;
        out.variants.push_back(VariantType{std::string(alt.tag), std::string(alt.doc),
                                           fields_of<A>(alt.parts, types)});
        return true;
    });
    return out;
}

template <class T>
DataType definition_of(TypeCollection& types) {
    if constexpr (is_record_v<T>)
        return DataType{struct_of<T>(types)};
    else if constexpr (is_enumeration_v<T>)
        return DataType{plain_enum_of<T>()};
    else if constexpr (is_tagged_union_v<T>)
        return DataType{tagged_union_of<T>(types)};
    else
        return unit_type();
}

// The id is derived from the described name alone, so the name must be unique among the registered
// types.
template <class T>
DataType register_named(TypeCollection& types) {
    constexpr const auto& d = describe<T>;
    const TypeId id = type_id_for(d.name.name);
    DataType reference{ReferenceType{std::string(d.name.name), id}};
    // This must come before the definition is built, because it is what ends recursion. For a
    // record Node with a std::vector<Node> field, building the fields asks for Node again; that
    // inner call finds it begun and returns the reference, giving a list of references to Node.
    if (!types.begin_definition(id, d.name.name, &describe<T>)) return reference;
    NamedType named;
    named.name = std::string(d.name.name);
    named.doc = std::string(d.doc);
    named.position = SourcePosition{std::string(d.name.file), d.name.line, d.name.column};
    // May begin and finish other types before it returns. The entry is therefore built in a local
    // and handed over only when complete.
    named.definition = definition_of<T>(types);
    types.finish_definition(id, std::move(named));
    return reference;
}

}  // namespace register_detail

template <class T>
DataType data_type_of(TypeCollection& types) {
    using namespace register_detail;
    // Containers are unwrapped from the outside in: std::optional<std::vector<std::int32_t>> gives
    // nullable(list(I32)). Only described types add an entry to the collection; the other shapes
    // are returned by value.
    if constexpr (std::is_same_v<T, std::string>)
        return primitive_type(Primitive::String);
    else if constexpr (std::is_same_v<T, bool>)
        return primitive_type(Primitive::Bool);
    else if constexpr (shape::is_integer_v<T>)
        return primitive_type(integer_primitive<T>());
    else if constexpr (std::is_same_v<T, double>)
        return primitive_type(Primitive::F64);
    else if constexpr (shape::is_optional_v<T>) {
        return nullable(data_type_of<typename T::value_type>(types));
    } else if constexpr (shape::is_vector_v<T>) {
        return list_of(data_type_of<typename T::value_type>(types));
    } else if constexpr (shape::is_string_map_v<T>) {
        return string_map_of(data_type_of<typename T::mapped_type>(types));
    } else if constexpr (shape::is_pair_v<T>) {
        std::vector<DataType> elements;
        // Separate statements fix the order: the first element's types are registered before the
        // second's, and the tuple keeps the pair's order.
        elements.push_back(data_type_of<typename T::first_type>(types));
        elements.push_back(data_type_of<typename T::second_type>(types));
        return tuple_of(std::move(elements));
    } else if constexpr (shape::is_raw_json_v<T>) {
        return json_value_type();
    } else if constexpr (is_described_v<T>) {
        return register_named<T>(types);
    } else {
        // The condition depends on T, so it fails only when this branch is instantiated for an
        // unsupported type, not whenever the header is included.
        static_assert(shape::unsupported_v<T>, "no JSON shape for this type: describe it");
    }
}

}  // namespace tovrin
