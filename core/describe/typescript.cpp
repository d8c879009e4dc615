/*
 * Renders type descriptions as TypeScript text by recursion over the kinds of DataType.
 * typescript_declarations sorts the types and typescript_declaration puts doc comment and head
 * before each body. Bodies come from typescript_type, which hands structs to struct_type and
 * enumerations to enum_alternatives and union_type; field types lead back into typescript_type. A
 * member's type is already text when its object is laid out, so the indent has to be passed down
 * before rendering. A reference becomes its bare name and is not followed.
 */
#include "core/describe/typescript.h"

#include <optional>
#include <vector>

namespace tovrin {

namespace {

// Only union_type measures against this limit; a long tuple or map type is not broken.
constexpr std::size_t kLineLimit = 100;
constexpr std::string_view kJsonValueDeclaration =
    "/** Any JSON value. */\n"
    "export type JsonValue =\n"
    "    | null\n"
    "    | boolean\n"
    "    | number\n"
    "    | string\n"
    "    | JsonValue[]\n"
    "    | { [key in string]: JsonValue };\n";

// Merges several lambdas into one visitor. Overload resolution picks the lambda for the active
// kind, and a lambda that names the kind beats a generic `const auto&` one.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Lets `Overloaded{...}` deduce its bases from the lambdas, whose types can't be written out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// `indent` counts levels of four spaces and must not be negative: the cast would turn -1 into a
// huge length.
std::string spaces(int indent) { return std::string(static_cast<std::size_t>(indent) * 4, ' '); }

// Puts a backslash before each quote and backslash, so the three characters a"b become "a\"b".
std::string string_literal(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Decides whether a key can stand without quotes. A digit is accepted only after the first
// character: `d2` passes, `2d` does not. Non-ASCII letters fail and are merely quoted. Reserved
// words pass, since TypeScript allows them as property names.
bool is_identifier(std::string_view key) {
    if (key.empty()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        const bool letter =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

std::string property_key(std::string_view key) {
    return is_identifier(key) ? std::string(key) : string_literal(key);
}

// One member of an object type, already rendered.
struct Member {
    // Besides being printed, a non-empty doc forces the layout with one member or alternative per
    // line.
    std::string doc;
    // Left empty for the alternatives of a union, where only doc and type are read.
    std::string key;
    bool optional = false;
    std::string type;
};

// An optional member `a-b` of type `number` gives `"a-b"?: number`.
std::string member_text(const Member& m) {
    return property_key(m.key) + (m.optional ? "?: " : ": ") + m.type;
}

// `{ a: T; b: U }` on one line when allowed and no member has a doc, otherwise one member per
// line at `indent + 1` with the closing brace at `indent`.
std::string object_type(const std::vector<Member>& members, int indent, bool one_line) {
    // A rendered doc comment ends with a line feed, so a single documented member rules out the
    // one-line form.
    bool documented = false;
    for (const auto& m : members) documented = documented || !m.doc.empty();
    if (one_line && !documented) {
        std::string out = "{ ";
        for (std::size_t i = 0; i < members.size(); ++i) {
            out += member_text(members[i]) + (i + 1 < members.size() ? "; " : " ");
        }
        return out + "}";
    }
    std::string out = "{\n";
    for (const auto& m : members) {
        out += typescript_doc_comment(m.doc, indent + 1);
        out += spaces(indent + 1) + member_text(m) + ";\n";
    }
    return out + spaces(indent) + "}";
}

// A field as a member of an object type whose members stand at `indent` levels.
Member field_member(const FieldType& field, int indent) {
    // The type is rendered at the member's own level, so the closing brace of a nested object
    // lines up under the key.
    return Member{field.doc, field.name, field.optional, typescript_type(*field.type, indent)};
}

// The type of a struct whose closing brace stands at `indent` levels: its own fields (after
// `leading`, when given) in one object type, joined with `&` to the types of the flattened fields,
// in field order.
std::string struct_type(const std::vector<FieldType>& fields, int indent, bool one_line,
                        const Member* leading = nullptr) {
    std::vector<std::string> parts;
    std::vector<Member> own;
    // Index in `parts` where the object of own fields belongs, set by the first own field. Fields
    // a, flattened B, c give position 0 and `{ a; c } & B`; flattened B, a, flattened C give
    // position 1 and `B & { a } & C`.
    std::optional<std::size_t> own_position;
    if (leading) {
        // Going first at position 0, the leading member opens the whole type, ahead of the
        // flattened parts.
        own.push_back(*leading);
        own_position = 0;
    }
    for (const auto& field : fields) {
        if (!field.flatten) {
            if (!own_position) own_position = parts.size();
            own.push_back(field_member(field, indent + 1));
        } else if (std::holds_alternative<JsonType>(field.type->kind)) {
            // A flattened field contributes keys to the surrounding object. The name `JsonValue`
            // would also admit null, arrays and plain strings here, so the object form is written
            // out.
            parts.push_back("{ [key in string]: JsonValue }");
        } else {
            // Uses `indent`, not `indent + 1`: the flattened type stands beside the own object in
            // the intersection, so both close at the same level.
            parts.push_back(typescript_type(*field.type, indent));
        }
    }
    if (own_position) {
        parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(*own_position),
                     object_type(own, indent, one_line));
    }
    // Reached only without fields and without a leading member. `{}` would accept nearly any value
    // in TypeScript, while this form describes an object with no keys.
    if (parts.empty()) return "Record<string, never>";
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i > 0 ? " & " : "") + parts[i];
    return out;
}

// The alternatives of an enumeration whose alternatives stand at `indent + 1` levels: string
// names, or objects that carry the tag.
std::vector<Member> enum_alternatives(const EnumType& type, int indent) {
    std::vector<Member> alternatives;
    for (const auto& v : type.variants) {
        if (type.representation == EnumRepresentation::PlainStrings) {
            alternatives.push_back(Member{v.doc, {}, false, string_literal(v.name)});
        } else {
            // With tag `kind` and variant `file`, the object starts with `kind: "file"`, which
            // lets the page narrow the union by comparing that key.
            const Member tag{{}, type.tag, false, string_literal(v.name)};
            // Alternatives stand one level below the union, hence `indent + 1`. One line is
            // allowed, but a documented field still breaks the object, and its line feeds then
            // make union_type break the union too.
            alternatives.push_back(
                Member{v.doc, {}, false, struct_type(v.fields, indent + 1, true, &tag)});
        }
    }
    return alternatives;
}

// `A | B | C` when it fits on the line after `prefix` characters and nothing is documented;
// otherwise each alternative on a line of its own after `| `, at `indent + 1` levels, below its
// doc comment.
std::string union_type(const std::vector<Member>& alternatives, int indent, std::size_t prefix) {
    // An enumeration without variants has no values, which is what `never` says.
    if (alternatives.empty()) return "never";
    bool documented = false;
    std::string one_line;
    for (std::size_t i = 0; i < alternatives.size(); ++i) {
        documented = documented || !alternatives[i].doc.empty();
        one_line += (i > 0 ? " | " : "") + alternatives[i].type;
    }
    // The extra 1 is for the semicolon that ends a declaration. For `export type Os =` the prefix
    // is 17 with the space, so 82 bytes of alternatives still fit (17 + 82 + 1 = 100) and 83 do
    // not.
    const bool fits =
        one_line.find('\n') == std::string::npos && prefix + one_line.size() + 1 <= kLineLimit;
    if (!documented && fits) return one_line;
    std::string out;
    for (const auto& a : alternatives) {
        // The broken form begins with a line feed and ends without one; typescript_declaration
        // relies on the first to leave out a space and on the second to append its semicolon.
        out += '\n';
        out += typescript_doc_comment(a.doc, indent + 1);
        out += spaces(indent + 1) + "| " + a.type;
    }
    return out;
}

// In TypeScript `[]` binds tighter than `|` and `&`: without parentheses `string | null[]` would
// mean a string or a list of nulls. Enumerations get them even with one alternative.
bool needs_parentheses_in_list(const DataType& item) {
    return std::visit(Overloaded{
                          [](const NullableType&) { return true; },
                          [](const EnumType&) { return true; },
                          [](const StructType& s) {
                              for (const auto& f : s.fields) {
                                  // A flattened field can turn the struct into an intersection;
                                  // without one it is a single object or a `Record`, and `[]` can
                                  // follow directly.
                                  if (f.flatten) return true;
                              }
                              return false;
                          },
                          [](const auto&) { return false; },
                      },
                      item.kind);
}

}  // namespace

std::string typescript_type(const DataType& type, int indent) {
    // std::visit needs the same return type from every lambda, so those that return a literal make
    // it a std::string explicitly.
    return std::visit(
        Overloaded{
            [](Primitive p) -> std::string {
                switch (p) {
                    case Primitive::String:
                        return "string";
                    case Primitive::Bool:
                        return "boolean";
                    default:
                        return "number";
                }
            },
            [&](const ListType& list) {
                const std::string item = typescript_type(*list.item, indent);
                return needs_parentheses_in_list(*list.item) ? "(" + item + ")[]" : item + "[]";
            },
            [&](const MapType& map) {
                // The `in` form also takes a union of string literals as key type, which a plain
                // index signature would reject.
                return "{ [key in " + typescript_type(*map.key, indent) +
                       "]: " + typescript_type(*map.value, indent) + " }";
            },
            [&](const NullableType& n) {
                // Nested nullables collapse: a nullable of a nullable string gives `string |
                // null`, with one null.
                if (std::holds_alternative<NullableType>(n.inner->kind)) {
                    return typescript_type(*n.inner, indent);
                }
                return typescript_type(*n.inner, indent) + " | null";
            },
            [&](const TupleType& tuple) {
                if (tuple.elements.empty()) return std::string("null");
                std::string out = "[";
                for (std::size_t i = 0; i < tuple.elements.size(); ++i) {
                    out += (i > 0 ? ", " : "") + typescript_type(tuple.elements[i], indent);
                }
                return out + "]";
            },
            [&](const StructType& s) { return struct_type(s.fields, indent, false); },
            [&](const EnumType& e) { return union_type(enum_alternatives(e, indent), indent, 0); },
            [](const ReferenceType& r) { return r.name; },
            [](const JsonType&) { return std::string("JsonValue"); },
        },
        type.kind);
}

std::string typescript_declaration(const NamedType& type) {
    const std::string head = "export type " + type.name + " =";
    std::string body;
    if (const auto* e = std::get_if<EnumType>(&type.definition.kind)) {
        // Enumerations bypass typescript_type so that the width of the head, plus one space,
        // counts towards the line limit.
        body = union_type(enum_alternatives(*e, 0), 0, head.size() + 1);
    } else {
        body = typescript_type(type.definition, 0);
    }
    // A broken union brings its own line feed; a space before it would trail at the end of the
    // head line.
    const std::string separator = body.starts_with('\n') ? "" : " ";
    return typescript_doc_comment(type.doc, 0) + head + separator + body + ";\n";
}

std::string typescript_declarations(const TypeCollection& types) {
    // Sorting keeps the output independent of the order of registration.
    const auto sorted = types.sorted_by_name();
    std::string out;
    for (const NamedType* type : sorted) {
        // One type that holds untyped JSON is enough; the declaration is written once, ahead of
        // the types.
        if (uses_json_value(type->definition)) {
            out += std::string(kJsonValueDeclaration);
            break;
        }
    }
    for (const NamedType* type : sorted) {
        if (!out.empty()) out += "\n";
        out += typescript_declaration(*type);
    }
    return out;
}

std::string typescript_doc_comment(std::string_view text, int indent) {
    if (text.empty()) return {};
    std::vector<std::string> lines;
    std::string line;
    // Runs one step past the end so that the last line is stored too; the size test comes first
    // and guards `text[i]`. The text "a" plus a line feed gives two lines, the second empty, and
    // so a block.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (text[i] == '/' && i > 0 && text[i - 1] == '*') {
            line += "\\/";  // never end the comment early
        } else {
            line += text[i];
        }
    }
    const std::string pad = spaces(indent);
    if (lines.size() == 1) return pad + "/** " + lines[0] + " */\n";
    std::string out = pad + "/**\n";
    // An empty line gets a bare star, without a trailing space.
    for (const auto& l : lines) out += pad + (l.empty() ? " *" : " * " + l) + "\n";
    return out + pad + " */\n";
}

// Searches depth first and stops at the first hit. References answer false without being followed,
// which ends the search for types that refer to themselves; typescript_declarations tests each
// type of the collection separately.
bool uses_json_value(const DataType& type) {
    // Flattened fields count as well, because struct_type also writes `JsonValue` for them.
    auto in_fields = [](const std::vector<FieldType>& fields) {
        for (const auto& f : fields) {
            if (uses_json_value(*f.type)) return true;
        }
        return false;
    };
    return std::visit(Overloaded{
                          [](Primitive) { return false; },
                          [](const ListType& l) { return uses_json_value(*l.item); },
                          [](const MapType& m) { return uses_json_value(*m.value); },
                          [](const NullableType& n) { return uses_json_value(*n.inner); },
                          [](const TupleType& t) {
                              for (const auto& e : t.elements) {
                                  if (uses_json_value(e)) return true;
                              }
                              return false;
                          },
                          [&](const StructType& s) { return in_fields(s.fields); },
                          [&](const EnumType& e) {
                              for (const auto& v : e.variants) {
                                  if (in_fields(v.fields)) return true;
                              }
                              return false;
                          },
                          [](const ReferenceType&) { return false; },
                          [](const JsonType&) { return true; },
                      },
                      type.kind);
}

}  // namespace tovrin
