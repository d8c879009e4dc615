// The letter-case and character-class rules of the mods code: full Unicode lower- and
// upper-casing (one character may become several), the Alphabetic and numeric tests of mod ids,
// and comparison ignoring ASCII case. Backed by ICU; pure functions, any thread.
#pragma once

#include <string>
#include <string_view>

namespace tovrin::mods {

// `text` with the full Unicode lower-case mapping, the end-of-word sigma included. Bytes that
// are not UTF-8 come out as U+FFFD. ASCII text takes a fast path.
std::string lower_case_full(std::string_view text);

// `text` with the full Unicode upper-case mapping ("ß" becomes "SS"). Bytes that are not UTF-8
// come out as U+FFFD. ASCII text takes a fast path.
std::string upper_case_full(std::string_view text);

// `text` with only its first character fully lower-cased (which may give several); the rest as it
// is. Keys of older files written with a leading capital are read this way.
std::string lower_case_first(std::string_view text);

// Appends the full lower-case mapping of one character, without context.
void append_lower_case(char32_t cp, std::string& out);

// Unicode property Alphabetic.
bool is_alphabetic(char32_t cp);

// A numeric general category: decimal digit (Nd), letter number (Nl) or other number (No).
bool is_numeric(char32_t cp);

// Only A-Z fold onto a-z; every other byte must match exactly.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace tovrin::mods
