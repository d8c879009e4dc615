// Internal to core/json: decoding the characters of a text being read, the character classes of
// JSON5, and turning a byte offset into the line and column shown to the player. Pure functions;
// any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace tovrin::json::detail {

// One decoded character: its code point and the bytes it takes (0 when the bytes at that place
// are not well-formed UTF-8).
struct CodePoint {
    char32_t value = 0;
    std::size_t length = 0;
};

// The character that starts at byte `pos` (< text.size()).
CodePoint code_point_at(std::string_view text, std::size_t pos);

// JSON5 white space beyond ASCII: NBSP, the line and paragraph separators, the byte-order mark
// and every other space separator (Zs).
bool is_json5_space(char32_t cp);

// The characters of ECMAScript 5 identifier names, which JSON5 allows as unquoted keys: letters
// (Lu, Ll, Lt, Lm, Lo, Nl), `$` and `_` to start; marks, decimal digits, connector punctuation
// and the zero-width joiners as well after the first.
bool is_identifier_start(char32_t cp);
bool is_identifier_part(char32_t cp);

struct SourcePlace {
    std::size_t line = 1;
    std::size_t column = 1;
};

// The 1-based line and column of byte `offset` (at most text.size()). Lines break at LF, CR and
// CR LF, and with `unicode_line_breaks` also at U+2028 and U+2029. A column counts characters;
// a leading byte-order mark, which editors do not show, takes none.
SourcePlace place_of(std::string_view text, std::size_t offset, bool unicode_line_breaks);

}  // namespace tovrin::json::detail
