// Internal to core/json: reading one number literal of strict JSON or JSON5 into a Json value.
// Pure function; any thread.
#pragma once

#include <cstddef>
#include <string_view>
#include <variant>

#include "core/json/grammar.h"
#include "core/json/json.h"

namespace tovrin::json::detail {

struct NumberRead {
    Json value;
    std::size_t end = 0;  // the byte after the literal
};

// Reads the number literal that starts at `pos`, where the caller has seen its first character
// (a sign, a digit and, in JSON5, also `.`, `I` or `N`).
//
// Integers without fraction or exponent stay integers when they fit: unsigned 64-bit when not
// negative, signed 64-bit when negative. Everything else, -0 included, is a double. Strict JSON
// rejects a magnitude beyond the range of a double ("number out of range"); JSON5 makes it
// Infinity, as JavaScript does. Too small a magnitude becomes zero in both.
std::variant<NumberRead, ReadFailure> read_number(std::string_view text, std::size_t pos,
                                                  Grammar grammar);

}  // namespace tovrin::json::detail
