// TypeScript for the page: the declarations of ui/src/bindings.ts, written from the registry's
// DataType and NamedType values.
//
// The forms: string → `string`; boolean → `boolean`; every number kind → `number`; nullable →
// `T | null`; list → `T[]`; map from string → `{ [key in string]: T }`; pair → `[A, B]`; unit →
// `null`; any JSON value → `JsonValue`; a struct → an object type (`key?: T` for an optional
// field, a flattened field joined with `&`); a plain enumeration → a union of its string names;
// an internally tagged one → a union of objects that carry the tag. Doc texts become `/** */`
// comments. Layout: four-space indentation, one member per line in named object types.
//
// Pure functions; any thread.
#pragma once

#include <string>
#include <string_view>

#include "core/describe/data_type.h"
#include "core/describe/type_collection.h"

namespace tovrin {

// The type expression of `type`; object types inside it are laid out at `indent` levels.
std::string typescript_type(const DataType& type, int indent = 0);

// `export type Name = …;` preceded by the type's doc comment.
std::string typescript_declaration(const NamedType& type);

// Every type of the collection, sorted by name, separated by blank lines; preceded by the
// declaration of `JsonValue` when any of them holds untyped JSON.
std::string typescript_declarations(const TypeCollection& types);

// A doc comment whose lines start at `indent` levels and end with a line feed: `/** text */` for
// one line, a block for several. An empty text gives an empty string.
std::string typescript_doc_comment(std::string_view text, int indent);

// True when `type`, or a type nested in it, is untyped JSON.
bool uses_json_value(const DataType& type);

}  // namespace tovrin
