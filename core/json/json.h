// JSON for the whole manager: a strict reader, a JSON5 reader and the two writers, all over
// `Json` (nlohmann's ordered_json, which keeps members in document order).
//
// Contract:
// - The readers are our own and share one engine: iterative, at most `max_nesting_depth` nested
//   arrays and objects, linear in the length of the text, and they never throw. A failure is a
//   `JsonError` value whose text names the problem and its line and column.
// - Both readers keep a repeated key at the place of its first occurrence with the value of its
//   last (unless the strict reader is asked to reject repeats). Integers that fit stay 64-bit
//   integers (unsigned when not negative); other numbers, and -0, become doubles.
// - The writers' layout is fixed, since the files we rewrite get compared and diffed. Compact:
//   no blanks. Pretty: two-space indent, `"key": value`, `[]` and `{}` when empty. Doubles: the
//   shortest text that reads back exactly, always with a point or an exponent. Non-ASCII text is
//   written as UTF-8. The writers never throw: bytes in a Json string that are not UTF-8 are
//   written as U+FFFD, and doubles that are not finite (JSON5's Infinity and NaN) as null.
// - Pure functions over their arguments; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace tovrin::json {

using Json = nlohmann::ordered_json;

// Why a text could not be read, and where. Line and column are 1-based; a column counts
// characters (not bytes) from the start of the line. 0 means the place is unknown.
struct JsonError {
    std::string message;  // e.g. "expected `,` or `}`"
    std::size_t line = 0;
    std::size_t column = 0;

    // "expected `,` or `}` at line 3 column 7", or the message alone when the place is unknown.
    std::string text() const;
};

enum class DuplicateKeys { KeepLast, Reject };

// The deepest nesting of arrays and objects that the readers accept; deeper text fails with
// "recursion limit exceeded".
inline constexpr std::size_t max_nesting_depth = 512;

// Strict JSON (RFC 8259): one value with white space around it, nothing else. A byte-order mark
// is not white space here. With DuplicateKeys::Reject a key given twice in one object fails
// with "duplicate field `key`". Strings must be UTF-8.
Result<Json, JsonError> parse_json(std::string_view text,
                                   DuplicateKeys duplicates = DuplicateKeys::KeepLast);

// Takes the values that parse_json_handing_out hands out: the keys of the containers from the
// root down to the value ("" for an array's element), then the value itself.
using ValueSink = std::function<void(std::span<const std::string_view> keys, Json&& value)>;

// parse_json for a long document that should never be held as one tree: every value read
// directly inside a container at nesting `level` (1: the root's members or elements, 2: those
// of the containers inside the root) goes to `sink` as soon as it is complete, in document order,
// and stands as null in the result. The text is checked, and fails, exactly as parse_json would;
// values handed out before a failure are then not part of any result. A repeated key is handed
// out again with its later value (the value parse_json would keep); with DuplicateKeys::Reject
// the repeat fails the read instead.
Result<Json, JsonError> parse_json_handing_out(std::string_view text, DuplicateKeys duplicates,
                                               std::size_t level, const ValueSink& sink);

// JSON5: comments, trailing commas, single-quoted strings, unquoted keys, hexadecimal numbers,
// Infinity and NaN (stored as doubles), leading and trailing decimal points, an explicit +, the
// extra string escapes and line continuations, and all of JSON5's white space (byte-order marks
// included, so a leading one needs no stripping).
Result<Json, JsonError> parse_json5(std::string_view text);

// For files that players and other tools edit: drops one leading U+FEFF, reads the rest as strict
// JSON and, when that fails, as JSON5. The error is the JSON5 reader's.
Result<Json, JsonError> parse_json_or_json5(std::string_view text);

// The value on one line without blanks; UTF-8 is written as it is, not as \u escapes.
std::string write_compact(const Json& value);

// The compact writer's pieces, for code that writes JSON text straight without building a value
// first (core/describe/json_text.h): each appends exactly what write_compact writes for the same
// string or number.
void append_compact_string(std::string& out, std::string_view text);
void append_compact_double(std::string& out, double value);
void append_compact_integer(std::string& out, std::int64_t value);
void append_compact_integer(std::string& out, std::uint64_t value);

// The value with two-space indentation, each member and element on its own line, no line break
// after the last bracket.
std::string write_pretty(const Json& value);

// The text of member `key` of `object` with Unicode white space trimmed from both ends; nothing
// when `object` is not an object, the member is missing or not a string, or the text is blank.
std::optional<std::string> trimmed_json_string_field(const Json& object, std::string_view key);
// The same text seen in place in `object` (valid while it is); empty in those cases.
std::string_view trimmed_json_string_view(const Json& object, std::string_view key);

}  // namespace tovrin::json
