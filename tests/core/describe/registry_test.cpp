/*
 * Checks what data_type_of records in a TypeCollection when it walks a described type. Named types
 * end up in the collection and are mentioned elsewhere by reference, while lists, maps, tuples and
 * nullables are spelled out in place. Each test starts from an empty collection, since what is
 * already registered decides what a later call adds. The helpers look up a type or a field by name
 * and hand back references into the collection, which therefore has to outlive them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/describe/register.h"
#include "sample_types.h"

namespace tovrin {
namespace {

using namespace sample;

std::vector<std::string> names_in_registration_order(const TypeCollection& types) {
    std::vector<std::string> names;
    for (const NamedType* t : types.in_registration_order()) names.push_back(t->name);
    return names;
}

// For types registered as structs: std::get throws std::bad_variant_access for another kind, such
// as an enumeration, and that ends the test as failed.
const StructType& struct_named(const TypeCollection& types, std::string_view name) {
    const NamedType* type = types.find(name);
    EXPECT_NE(type, nullptr) << name;
    return std::get<StructType>(type->definition.kind);
}

// An unknown name records a failure and then yields the first field, so the caller still gets a
// valid reference. The struct needs at least one field for that.
const FieldType& field_named(const StructType& s, std::string_view name) {
    for (const auto& f : s.fields) {
        if (f.name == name) return f;
    }
    ADD_FAILURE() << "no field " << name;
    return s.fields.front();
}

// Sample comes first although its fields are walked to find the rest: `points` brings Point,
// `colour` brings Colour and `change` brings Change. `origin` and `target` use Point again and add
// nothing. Rename, Remove and Reset are alternatives inside Change, not types of their own.
TEST(DescribeRegistry, RegistersEveryReachableTypeOnceInOrderOfFirstUse) {
    TypeCollection types;
    const DataType reference = data_type_of<Sample>(types);

    const auto& ref = std::get<ReferenceType>(reference.kind);
    EXPECT_EQ(ref.name, "Sample");
    EXPECT_EQ(ref.id, type_id_for("Sample"));
    EXPECT_EQ(names_in_registration_order(types),
              (std::vector<std::string>{"Sample", "Point", "Colour", "Change"}));

    // Registering again, directly or through another type, adds nothing.
    const DataType again = data_type_of<std::vector<Sample>>(types);
    // A vector has no name, so it gives a list whose item is a reference to the Sample already
    // registered, with the same id.
    EXPECT_EQ(std::get<ReferenceType>(std::get<ListType>(again.kind).item->kind).id, ref.id);
    data_type_of<Point>(types);
    EXPECT_EQ(types.size(), 4u);
}

TEST(DescribeRegistry, FieldsCarryTheirShapeAndFlags) {
    TypeCollection types;
    data_type_of<Sample>(types);
    const StructType& s = struct_named(types, "Sample");
    // One described field for each member of Sample. Adding a member and its description means
    // raising this count.
    ASSERT_EQ(s.fields.size(), 17u);

    const FieldType& enabled = field_named(s, "enabled");
    EXPECT_EQ(enabled.doc, "Switched on.");
    EXPECT_EQ(std::get<Primitive>(enabled.type->kind), Primitive::Bool);

    // Null with the key present: not optional, nullable.
    const FieldType& note = field_named(s, "note");
    EXPECT_FALSE(note.optional);
    EXPECT_EQ(std::get<Primitive>(std::get<NullableType>(note.type->kind).inner->kind),
              Primitive::String);

    // Left out when empty: optional, and never null.
    const FieldType& limit = field_named(s, "limit");
    EXPECT_TRUE(limit.optional);
    EXPECT_EQ(std::get<Primitive>(limit.type->kind), Primitive::U32);

    const FieldType& points = field_named(s, "points");
    // optional_key sets the flag alone: the type stays a plain list and is not wrapped as
    // nullable.
    EXPECT_TRUE(points.optional);
    EXPECT_TRUE(std::holds_alternative<ListType>(points.type->kind));

    const auto& counts = std::get<MapType>(field_named(s, "counts").type->kind);
    EXPECT_EQ(std::get<Primitive>(counts.key->kind), Primitive::String);
    const auto& pairs = std::get<ListType>(field_named(s, "pairs").type->kind);
    // A std::pair is described as a two-element tuple, so a vector of pairs is a list of tuples
    // and not a map.
    EXPECT_EQ(std::get<TupleType>(pairs.item->kind).elements.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<JsonType>(field_named(s, "extra").type->kind));
    EXPECT_EQ(std::get<Primitive>(field_named(s, "delta").type->kind), Primitive::I64);
    EXPECT_EQ(std::get<Primitive>(field_named(s, "score").type->kind), Primitive::F64);
}

TEST(DescribeRegistry, FlattenedFieldsAndInlineShapes) {
    TypeCollection types;
    data_type_of<Card>(types);
    data_type_of<Stored>(types);

    const FieldType& entry = field_named(struct_named(types, "Card"), "entry");
    EXPECT_TRUE(entry.flatten);
    // The field holds the struct itself instead of a reference, which is why Entry's two fields
    // can be read straight from it.
    const auto& inline_entry = std::get<StructType>(entry.type->kind);
    EXPECT_EQ(inline_entry.fields.size(), 2u);
    EXPECT_EQ(types.find("Entry"), nullptr);  // described in place, not registered

    // "unknownFields" is the name given in the description; the C++ member is `unknown`, and since
    // the field is flattened the name does not appear as a JSON key.
    const FieldType& unknown = field_named(struct_named(types, "Stored"), "unknownFields");
    EXPECT_TRUE(unknown.flatten);
    EXPECT_TRUE(std::holds_alternative<JsonType>(unknown.type->kind));
}

TEST(DescribeRegistry, EnumerationsUnionsAndUnits) {
    TypeCollection types;
    data_type_of<Change>(types);
    data_type_of<Colour>(types);
    data_type_of<Ping>(types);

    const auto& change = std::get<EnumType>(types.find("Change")->definition.kind);
    EXPECT_EQ(change.representation, EnumRepresentation::InternallyTagged);
    EXPECT_EQ(change.tag, "action");
    ASSERT_EQ(change.variants.size(), 3u);
    // Variants keep the order of the description, so index 0 is rename, 1 is remove and 2 is
    // reset.
    EXPECT_EQ(change.variants[0].name, "rename");
    EXPECT_EQ(change.variants[0].fields.size(), 2u);
    EXPECT_EQ(change.variants[1].doc, "Forget it.");
    EXPECT_EQ(change.variants[1].fields[0].doc, "The profile's name.");
    EXPECT_TRUE(change.variants[2].fields.empty());
    EXPECT_EQ(types.find("Change")->doc, "What to do with a profile.");

    const auto& colour = std::get<EnumType>(types.find("Colour")->definition.kind);
    EXPECT_EQ(colour.representation, EnumRepresentation::PlainStrings);
    EXPECT_EQ(colour.variants[1].name, "darkBlue");
    EXPECT_EQ(colour.variants[1].doc, "Like the night sky.");

    // A unit is registered under its name as a tuple with no elements.
    const auto& ping = std::get<TupleType>(types.find("Ping")->definition.kind);
    EXPECT_TRUE(ping.elements.empty());
}

TEST(DescribeRegistry, SelfReferenceEndsAtThePlaceholder) {
    TypeCollection types;
    data_type_of<Tree>(types);
    // Tree's children are Trees again, so expanding the item in place would never end. The
    // collection must hold one entry, and the list item must be a reference back to it.
    ASSERT_EQ(types.size(), 1u);
    const auto& children =
        std::get<ListType>(field_named(struct_named(types, "Tree"), "children").type->kind);
    EXPECT_EQ(std::get<ReferenceType>(children.item->kind).name, "Tree");
}

TEST(DescribeRegistry, TypesKnowWhereTheyAreDeclared) {
    TypeCollection types;
    data_type_of<Point>(types);
    const SourcePosition& at = types.find("Point")->position;
    // Only the end of the path is compared, since the part before it depends on how the build
    // names the header.
    EXPECT_TRUE(std::string_view(at.file).ends_with("sample_types.h")) << at.file;
    EXPECT_GT(at.line, 0u);
}

TEST(DescribeRegistry, SortedByNameForTheGeneratedFile) {
    TypeCollection types;
    data_type_of<Sample>(types);
    std::vector<std::string> names;
    for (const NamedType* t : types.sorted_by_name()) names.push_back(t->name);
    // Here the sorted order is also the exact reverse of the registration order (Sample, Point,
    // Colour, Change).
    EXPECT_EQ(names, (std::vector<std::string>{"Change", "Colour", "Point", "Sample"}));
}

}  // namespace
}  // namespace tovrin
