/*
 * Decodes single characters, sorts code points into JSON5 white space and identifier characters,
 * and turns byte offsets into lines and columns. The character tests settle ASCII by plain
 * comparison and ask ICU for the general category of the rest. Line counting works on raw bytes
 * instead, so it needs no decoding.
 */
#include "core/json/source_text.h"

#include <unicode/uchar.h>

#include "core/text/utf8.h"

namespace tovrin::json::detail {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_ascii_letter(char32_t cp) { return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z'); }

// U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8, so one check of three bytes covers both.
bool is_line_separator_at(std::string_view text, std::size_t i) {
    return i + 2 < text.size() && text[i] == '\xE2' && text[i + 1] == '\x80' &&
           (text[i + 2] == '\xA8' || text[i + 2] == '\xA9');
}

}  // namespace

CodePoint code_point_at(std::string_view text, std::size_t pos) {
    std::size_t next = pos;
    const char32_t cp = next_code_point(text, next);
    const std::size_t length = next - pos;
    // The decoder stands in U+FFFD for one ill-formed byte; a real U+FFFD takes three.
    if (cp == U'\uFFFD' && length == 1) return CodePoint{cp, 0};
    return CodePoint{cp, length};
}

bool is_json5_space(char32_t cp) {
    switch (cp) {
        case U'\t':
        case U'\n':
        case U'\v':
        case U'\f':
        case U'\r':
        case U' ':
        case U'\u00A0':
        case U'\u2028':
        case U'\u2029':
        case U'\uFEFF':
            return true;
        default:
            // The only ASCII space separator is the blank handled above, so lower code points skip
            // the ICU lookup.
            return cp >= 0x80 && u_charType(static_cast<UChar32>(cp)) == U_SPACE_SEPARATOR;
    }
}

bool is_identifier_start(char32_t cp) {
    if (cp < 0x80) return is_ascii_letter(cp) || cp == U'$' || cp == U'_';
    switch (u_charType(static_cast<UChar32>(cp))) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_LETTER_NUMBER:
            return true;
        default:
            return false;
    }
}

bool is_identifier_part(char32_t cp) {
    if (is_identifier_start(cp)) return true;
    if (cp < 0x80) return cp >= U'0' && cp <= U'9';
    // The joiners are format characters, a category the switch below turns down, so they must be
    // let through first.
    if (cp == U'\u200C' || cp == U'\u200D') return true;
    switch (u_charType(static_cast<UChar32>(cp))) {
        case U_NON_SPACING_MARK:
        case U_COMBINING_SPACING_MARK:
        case U_DECIMAL_DIGIT_NUMBER:
        case U_CONNECTOR_PUNCTUATION:
            return true;
        default:
            return false;
    }
}

SourcePlace place_of(std::string_view text, std::size_t offset, bool unicode_line_breaks) {
    if (offset > text.size()) offset = text.size();
    SourcePlace place;
    std::size_t line_start = 0;
    std::size_t i = 0;
    if (offset >= kByteOrderMark.size() && text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        i = line_start = kByteOrderMark.size();
    while (i < offset) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++place.line;
            line_start = ++i;
        } else if (unicode_line_breaks && is_line_separator_at(text, i)) {
            ++place.line;
            line_start = i += 3;
        } else {
            ++i;
        }
    }
    // A separator that straddles `offset` leaves `line_start` beyond it; the loop then does not
    // run and the column stays 1.
    for (std::size_t j = line_start; j < offset && j < text.size(); ++j) {
        // Every byte but a UTF-8 continuation byte starts a character.
        if ((static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) ++place.column;
    }
    return place;
}

}  // namespace tovrin::json::detail
