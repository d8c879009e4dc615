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

std::string echoed(std::string_view text) { return echoed(text, kEchoedChars); }

std::string echoed(std::string_view text, std::size_t kept_chars) {
    // Only a text with more bytes than the kept characters can have more characters.
    if (text.size() <= kept_chars) return std::string(text);
    const std::size_t count = char_count(text);
    if (count <= kept_chars) return std::string(text);
    return fmt::format("{}... ({} characters)", take_chars(text, kept_chars), count);
}

}  // namespace tovrin
