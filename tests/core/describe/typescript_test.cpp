/*
 * Checks the TypeScript text produced from registered types, from single type expressions up to
 * whole collections of declarations. Most expected texts are complete strings, so a change in
 * indentation, line breaks or comment placement fails as surely as a wrong type. Some inputs come
 * from sample_types.h through data_type_of, others are put together by hand to reach shapes the
 * sample types lack. The last test covers the name conversion from naming.h on its own.
 */
#include "core/describe/typescript.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/describe/naming.h"
#include "core/describe/register.h"
#include "sample_types.h"

namespace tovrin {
namespace {

using namespace sample;

// Uses a fresh collection for each call, so one type's registration cannot influence another's
// text. A name that was not registered gives a readable marker, which then shows up in the failed
// comparison.
template <class T>
std::string declaration_of(std::string_view name) {
    TypeCollection types;
    data_type_of<T>(types);
    const NamedType* type = types.find(name);
    return type ? typescript_declaration(*type) : "(not registered)";
}

TEST(DescribeTypeScript, DeclarationOfEachKind) {
    struct Case {
        std::string name;
        std::string declaration;
    };
    // Matched with `expected` below by position alone, so a new case has to go to the same place
    // in both arrays.
    const Case cases[] = {
        {"Point", declaration_of<Point>("Point")},    {"Colour", declaration_of<Colour>("Colour")},
        {"Only", declaration_of<Only>("Only")},       {"Change", declaration_of<Change>("Change")},
        {"Ping", declaration_of<Ping>("Ping")},       {"Card", declaration_of<Card>("Card")},
        {"Stored", declaration_of<Stored>("Stored")}, {"Tree", declaration_of<Tree>("Tree")},
        {"Sample", declaration_of<Sample>("Sample")},
    };
    // Colour breaks into lines although it has only two values, because a doc comment needs a line
    // of its own; in Change, the variant with a documented field is opened up while its neighbours
    // stay on one line. Card's flattened entry becomes an intersection of two object types.
    const std::string expected[] = {
        "/** A point on the grid. */\n"
        "export type Point = {\n"
        "    x: number;\n"
        "    y: number;\n"
        "};\n",

        "export type Colour =\n"
        "    | \"red\"\n"
        "    /** Like the night sky. */\n"
        "    | \"darkBlue\";\n",

        "export type Only = \"one\";\n",

        "/** What to do with a profile. */\n"
        "export type Change =\n"
        "    | { action: \"rename\"; from: string; to: string }\n"
        "    /** Forget it. */\n"
        "    | {\n"
        "        action: \"remove\";\n"
        "        /** The profile's name. */\n"
        "        name: string;\n"
        "    }\n"
        "    | { action: \"reset\" };\n",

        "/** Travels as null. */\n"
        "export type Ping = null;\n",

        "export type Card = {\n"
        "    modId: string;\n"
        "    downloads: number;\n"
        "} & {\n"
        "    installed: boolean;\n"
        "};\n",

        "export type Stored = {\n"
        "    version: number;\n"
        "    theme: string;\n"
        "    folder: string | null;\n"
        "} & { [key in string]: JsonValue };\n",

        "export type Tree = {\n"
        "    label: string;\n"
        "    children: Tree[];\n"
        "};\n",

        "export type Sample = {\n"
        "    name: string;\n"
        "    /** Switched on. */\n"
        "    enabled: boolean;\n"
        "    offset: number;\n"
        "    count: number;\n"
        "    delta: number;\n"
        "    size: number;\n"
        "    score: number;\n"
        "    note: string | null;\n"
        "    limit?: number;\n"
        "    points?: Point[];\n"
        "    counts: { [key in string]: number };\n"
        "    pairs: [string, number][];\n"
        "    colour: Colour;\n"
        "    origin: Point;\n"
        "    target: Point | null;\n"
        "    extra: JsonValue;\n"
        "    change: Change;\n"
        "};\n",
    };
    // The bound comes from `cases`, so `expected` must have at least as many entries.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].declaration, expected[i]) << cases[i].name;
    }
}

TEST(DescribeTypeScript, TypeExpressions) {
    // Refers to a type that no collection here holds: an expression needs only the name of a
    // reference, not its definition.
    const DataType reports{ReferenceType{"CardReports", type_id_for("CardReports")}};
    struct Case {
        DataType type;
        std::string expected;
    };
    // In TypeScript `[]` binds tighter than `|`, so a list of nullable strings needs parentheses,
    // while a nullable list of strings does not. A nullable inside a nullable adds no second null.
    const Case cases[] = {
        {list_of(nullable(primitive_type(Primitive::String))), "(string | null)[]"},
        {nullable(list_of(primitive_type(Primitive::String))), "string[] | null"},
        {string_map_of(nullable(reports)), "{ [key in string]: CardReports | null }"},
        {tuple_of({primitive_type(Primitive::String), primitive_type(Primitive::U32)}),
         "[string, number]"},
        {list_of(tuple_of({primitive_type(Primitive::String), primitive_type(Primitive::U32)})),
         "[string, number][]"},
        {unit_type(), "null"},
        {nullable(nullable(primitive_type(Primitive::Bool))), "boolean | null"},
        {list_of(json_value_type()), "JsonValue[]"},
    };
    for (const auto& c : cases) EXPECT_EQ(typescript_type(c.type), c.expected);
}

TEST(DescribeTypeScript, LongPlainUnionsBreakIntoLines) {
    // Built by hand with no doc comments at all, so the breaking into lines must come from the
    // length of the union.
    NamedType folder{"KnownFolder", "", std::nullopt, {}, {}};
    EnumType e;
    for (const char* name : {"manager", "data", "game", "mods", "logs", "modlists", "modConfig",
                             "dataBackups", "saves", "worldBackups", "appLogs", "appLogFile"}) {
        e.variants.push_back(VariantType{name, "", {}});
    }
    // Copies `e`, so it has to come after the loop that fills in the variants.
    folder.definition = DataType{e};
    const std::string text = typescript_declaration(folder);
    // Only the start and the end are compared: the first value goes on a new line after the equals
    // sign, and the last one carries the semicolon.
    EXPECT_TRUE(text.starts_with("export type KnownFolder =\n    | \"manager\"\n    | \"data\"\n"))
        << text;
    EXPECT_TRUE(text.ends_with("    | \"appLogFile\";\n")) << text;
}

TEST(DescribeTypeScript, CollectionIsSortedByNameAfterJsonValue) {
    TypeCollection types;
    data_type_of<Sample>(types);
    const std::string text = typescript_declarations(types);
    std::vector<std::size_t> positions;
    // JsonValue is expected first although it would sort after Change and Colour; the rest follow
    // by name. The " =" in each search string keeps a longer name with the same beginning from
    // matching.
    for (const char* name : {"JsonValue =", "Change =", "Colour =", "Point =", "Sample ="}) {
        positions.push_back(text.find(std::string("export type ") + name));
        // Needed beside the sort check: npos is the largest size_t, so a missing last name would
        // still look sorted.
        EXPECT_NE(positions.back(), std::string::npos) << name;
    }
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end())) << text;
    // Declarations are separated by one blank line, and a doc comment stands directly above its
    // own type.
    EXPECT_NE(text.find(";\n\n/** A point on the grid. */\nexport type Point"), std::string::npos);

    TypeCollection without_json;
    data_type_of<Point>(without_json);
    // The JsonValue declaration appears only when needed: Sample has a JSON field, Point has none.
    EXPECT_EQ(typescript_declarations(without_json).find("JsonValue"), std::string::npos);
}

TEST(DescribeTypeScript, DocComments) {
    // An empty text gives no comment at all, not an empty pair of marks.
    EXPECT_EQ(typescript_doc_comment("", 1), "");
    // The number is a nesting level, not a count of spaces: level 1 indents by four.
    EXPECT_EQ(typescript_doc_comment("One line.", 1), "    /** One line. */\n");
    // Several lines switch to the block form, and the blank line becomes a bare star with no space
    // after it.
    EXPECT_EQ(typescript_doc_comment("First.\n\nThird.", 0),
              "/**\n * First.\n *\n * Third.\n */\n");
    // A closing mark inside the text would end the comment early and spill the rest into the code,
    // so a backslash is put between its star and slash.
    EXPECT_EQ(typescript_doc_comment("Ends */ early?", 0), "/** Ends *\\/ early? */\n");
}

TEST(DescribeNaming, LowerCamelCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"list_mods", "listMods"},
        {"mod_id", "modId"},
        {"registry_ids", "registryIds"},
        {"import_configs", "importConfigs"},
        {"path", "path"},
        {"acknowledge_subscriber_notices", "acknowledgeSubscriberNotices"},
        {"moddb_status", "moddbStatus"},
        {"log_from_ui", "logFromUi"},
    };
    // An underscore is dropped and the letter after it raised, as in log_from_ui to logFromUi.
    // Nothing else changes, so moddb_status gives moddbStatus and a single word like path stays as
    // it is.
    for (const auto& [snake, camel] : cases) EXPECT_EQ(lower_camel_case(snake), camel);
}

}  // namespace
}  // namespace tovrin
