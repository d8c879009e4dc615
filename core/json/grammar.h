// Internal to core/json: what the strict and the JSON5 reader share below the public interface.
// Plain values; any thread.
#pragma once

#include <cstddef>
#include <string>

namespace tovrin::json::detail {

// Which language a text is read as. The engine is one; the grammar decides what it accepts.
enum class Grammar { Strict, Json5 };

// A reading failure before it is turned into a JsonError: the message and the byte offset in
// the text it refers to (the text's size for an unexpected end).
struct ReadFailure {
    std::string message;
    std::size_t offset = 0;
};

}  // namespace tovrin::json::detail
