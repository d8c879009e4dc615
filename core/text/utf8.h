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

// The first `n` Unicode scalar values of well-formed UTF-8 text; the whole text when shorter.
std::string take_chars(std::string_view text, std::size_t n);

// Decodes one scalar value at `pos` of well-formed text and advances `pos`.
char32_t next_code_point(std::string_view text, std::size_t& pos);

// Appends the UTF-8 encoding of `cp` to `out`.
void append_utf8(std::string& out, char32_t cp);

}  // namespace tovrin
