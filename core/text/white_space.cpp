#include "core/text/white_space.h"

#include <cstddef>

#include "core/text/utf8.h"

namespace tovrin {

bool is_white_space(char32_t cp) {
    // The complete White_Space list of the Unicode character database; it has not changed since
    // Unicode 6.3, so a table is exact and much cheaper than a property lookup.
    if (cp <= 0x20) return cp == 0x20 || (cp >= 0x09 && cp <= 0x0D);
    if (cp < 0x85) return false;
    switch (cp) {
        case 0x85:
        case 0xA0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;
    }
}

bool is_blank(std::string_view text) {
    // Stops at the first character that is not white space, so a long text costs nothing.
    for (std::size_t pos = 0; pos < text.size();)
        if (!is_white_space(next_code_point(text, pos))) return false;
    return true;
}

std::string_view trim_white_space(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!is_white_space(next_code_point(text, next))) break;
        begin = next;
    }
    // ASCII white space comes off the back directly, and when a byte below 0x80 is left last,
    // that is where the text ends: such a byte is a character of its own in any text (the
    // decoder never takes it into a sequence). Only a text that ends in other bytes is walked.
    std::size_t end = text.size();
    while (end > begin && is_white_space(static_cast<unsigned char>(text[end - 1])) &&
           static_cast<unsigned char>(text[end - 1]) < 0x80)
        --end;
    if (end == begin || static_cast<unsigned char>(text[end - 1]) < 0x80)
        return text.substr(begin, end - begin);
    // Walk forward again to find where the trailing run of white space starts; UTF-8 can be
    // decoded backwards too, but one forward pass keeps a single decoder in charge.
    end = begin;
    for (std::size_t pos = begin; pos < text.size();) {
        const bool space = is_white_space(next_code_point(text, pos));
        if (!space) end = pos;
    }
    return text.substr(begin, end - begin);
}

}  // namespace tovrin
