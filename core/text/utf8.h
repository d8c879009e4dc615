// UTF-8 helpers shared by the core library: validation, repair, and counting by Unicode scalar
// values. Pure functions on byte strings; any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tovrin {

// Whether `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// `bytes` with every ill-formed sequence replaced by U+FFFD.
std::string valid_utf8(std::string_view bytes);

// `bytes` as well-formed UTF-8 from which the bytes come back exactly, so that two different byte
// strings never share one text (a file name that is not UTF-8 and one that holds U+FFFD, say):
// each byte of an ill-formed sequence, and each of the three bytes of a U+FFFD already in the
// text, becomes U+FFFD followed by the byte as two upper-case hex digits. Well-formed text
// without U+FFFD comes out unchanged.
std::string reversible_utf8(std::string_view bytes);

// The bytes that reversible_utf8 turned into `text`: every U+FFFD followed by two hex digits
// becomes that byte; anything else stays as it is.
std::string bytes_from_reversible_utf8(std::string_view text);

// The first `n` Unicode scalar values of well-formed UTF-8 text; the whole text when shorter.
std::string take_chars(std::string_view text, std::size_t n);

// The longest start of well-formed UTF-8 text that is at most `most_bytes` bytes long and ends
// at a character boundary; the whole text when it fits.
std::string_view take_bytes_at_char_boundary(std::string_view text, std::size_t most_bytes);

// Decodes one scalar value at `pos` of well-formed text and advances `pos`.
char32_t next_code_point(std::string_view text, std::size_t& pos);

// Appends the UTF-8 encoding of `cp` to `out`.
void append_utf8(std::string& out, char32_t cp);

}  // namespace tovrin
