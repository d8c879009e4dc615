// DataType: the registry's model of the shape of a value on the wire, and NamedType, a named
// struct, enumeration or unit with its documentation. The command registry describes arguments
// and results with them, and the TypeScript exporter reads them. They are built from the
// `describe` declarations (core/describe/register.h) once at start-up and never change; plain
// values, copyable, no shared state.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tovrin {

// A fixed 64-bit identity per named type: a hash of its name (names are unique in a collection),
// so it is the same in every run.
struct TypeId {
    std::uint64_t value = 0;
    auto operator<=>(const TypeId&) const = default;
};

// FNV-1a over the bytes of the name.
constexpr TypeId type_id_for(std::string_view name) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return TypeId{hash};
}

// JSON carries every numeric kind as a number; the kinds stay apart for the registry.
enum class Primitive { String, Bool, I32, U32, I64, U64, F64 };

struct DataType;

// A DataType on the heap with value semantics, so that a DataType can contain others.
class BoxedType {
public:
    BoxedType();
    BoxedType(DataType type);
    BoxedType(const BoxedType& other);
    BoxedType(BoxedType&& other) noexcept = default;
    BoxedType& operator=(const BoxedType& other);
    BoxedType& operator=(BoxedType&& other) noexcept = default;
    ~BoxedType();

    const DataType& operator*() const { return *type_; }
    const DataType* operator->() const { return type_.get(); }

private:
    std::unique_ptr<DataType> type_;
};

struct ListType {
    BoxedType item;
};

// A JSON object; in this registry the keys are always strings.
struct MapType {
    BoxedType key;
    BoxedType value;
};

// The value or null.
struct NullableType {
    BoxedType inner;
};

// A fixed-length JSON array; the empty tuple is the unit value and travels as null.
struct TupleType {
    std::vector<DataType> elements;
};

struct FieldType {
    std::string name;  // the JSON key
    std::string doc;
    bool optional = false;  // the key may be missing from the object
    bool flatten = false;   // the value's members stand in the enclosing object
    BoxedType type;
};

struct StructType {
    std::vector<FieldType> fields;
};

// Plain strings: every variant is bare and travels as its name. Internally tagged: an object
// whose member `tag` names the variant, beside the variant's fields.
enum class EnumRepresentation { PlainStrings, InternallyTagged };

struct VariantType {
    std::string name;
    std::string doc;
    std::vector<FieldType> fields;
};

struct EnumType {
    EnumRepresentation representation = EnumRepresentation::PlainStrings;
    std::string tag;  // internally tagged only
    std::vector<VariantType> variants;
};

// A named type of the collection, by name and id.
struct ReferenceType {
    std::string name;
    TypeId id;
};

// Any JSON value (a field without a type of its own).
struct JsonType {};

struct DataType {
    std::variant<Primitive, ListType, MapType, NullableType, TupleType, StructType, EnumType,
                 ReferenceType, JsonType>
        kind;
};

inline BoxedType::BoxedType() : type_(std::make_unique<DataType>()) {}
inline BoxedType::BoxedType(DataType type) : type_(std::make_unique<DataType>(std::move(type))) {}
inline BoxedType::BoxedType(const BoxedType& other)
    : type_(std::make_unique<DataType>(*other.type_)) {}
inline BoxedType& BoxedType::operator=(const BoxedType& other) {
    if (this != &other) type_ = std::make_unique<DataType>(*other.type_);
    return *this;
}
inline BoxedType::~BoxedType() = default;

inline DataType primitive_type(Primitive p) { return DataType{p}; }
inline DataType list_of(DataType item) { return DataType{ListType{std::move(item)}}; }
inline DataType nullable(DataType inner) { return DataType{NullableType{std::move(inner)}}; }
inline DataType string_map_of(DataType value) {
    return DataType{MapType{primitive_type(Primitive::String), std::move(value)}};
}
inline DataType tuple_of(std::vector<DataType> elements) {
    return DataType{TupleType{std::move(elements)}};
}
inline DataType unit_type() { return DataType{TupleType{}}; }
inline DataType json_value_type() { return DataType{JsonType{}}; }

// Where a named type is declared in the source.
struct SourcePosition {
    std::string file;
    unsigned line = 0;
    unsigned column = 0;
};

struct NamedType {
    std::string name;  // UpperCamelCase
    std::string doc;
    std::optional<std::string> deprecation;
    SourcePosition position;
    DataType definition;  // a StructType, an EnumType or the unit tuple
};

}  // namespace tovrin
