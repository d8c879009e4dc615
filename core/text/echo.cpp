#include "core/text/echo.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/text/utf8.h"

namespace tovrin {

std::size_t char_count(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string echoed(std::string_view text) {
    // Only a text with more bytes than the kept characters can have more characters.
    if (text.size() <= kEchoedChars) return std::string(text);
    const std::size_t count = char_count(text);
    if (count <= kEchoedChars) return std::string(text);
    return fmt::format("{}... ({} characters)", take_chars(text, kEchoedChars), count);
}

}  // namespace tovrin
