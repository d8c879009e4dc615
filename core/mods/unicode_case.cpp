/*
 * Changes the letter case of UTF-8 text and classifies characters. Text with any non-ASCII byte is
 * made valid, turned into UTF-16, mapped by ICU and turned back, while pure ASCII is mapped byte
 * by byte without ICU. The ASCII comparison works on the raw bytes and does no validation.
 */
#include "core/mods/unicode_case.h"

#include <vector>

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "core/text/utf8.h"

namespace tovrin::mods {

namespace {

bool is_ascii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Needs valid UTF-8. The byte count is enough to reserve, as a character never takes more UTF-16
// units than UTF-8 bytes.
std::u16string to_utf16(std::string_view valid) {
    std::u16string out;
    out.reserve(valid.size());
    for (std::size_t pos = 0; pos < valid.size();) {
        const char32_t cp = next_code_point(valid, pos);
        if (cp < 0x10000) {
            out += static_cast<char16_t>(cp);
        } else {
            // Characters above U+FFFF need a surrogate pair: U+1F600 becomes D83D DE00.
            out += static_cast<char16_t>(U16_LEAD(cp));
            out += static_cast<char16_t>(U16_TRAIL(cp));
        }
    }
    return out;
}

void append_utf16(std::u16string_view units, std::string& out) {
    for (std::size_t i = 0; i < units.size();) {
        char32_t cp = units[i++];
        // Joins a pair into one character; the bounds test keeps a lead unit at the very end from
        // reading past the text.
        if (U16_IS_LEAD(cp) && i < units.size() && U16_IS_TRAIL(units[i]))
            cp = static_cast<char32_t>(U16_GET_SUPPLEMENTARY(cp, units[i++]));
        append_utf8(out, cp);
    }
}

using IcuCaseMapping = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*,
                                  UErrorCode*);

// ICU's root-locale case mapping of a UTF-16 text; the input itself when ICU fails, which it
// only does on memory exhaustion.
std::u16string icu_case_map(IcuCaseMapping mapping, const std::u16string& text) {
    // Mapping can lengthen the text, so a little spare room usually saves the second attempt.
    std::vector<UChar> out(text.size() + 8);
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Reset for each attempt, because ICU functions do nothing when handed a failure status.
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length = mapping(out.data(), static_cast<int32_t>(out.size()),
                                       reinterpret_cast<const UChar*>(text.data()),
                                       static_cast<int32_t>(text.size()), "", &status);
        // On overflow ICU returns the length it needs, so the second attempt has a buffer that
        // fits.
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(static_cast<std::size_t>(length));
            continue;
        }
        if (U_FAILURE(status)) break;
        return std::u16string(reinterpret_cast<const char16_t*>(out.data()),
                              static_cast<std::size_t>(length));
    }
    return text;
}

std::u16string icu_lower(const std::u16string& text) { return icu_case_map(u_strToLower, text); }

}  // namespace

std::string lower_case_full(std::string_view text) {
    if (is_ascii(text)) {
        std::string out(text);
        for (char& c : out) c = ascii_lower(c);
        return out;
    }
    std::string out;
    // Validation must come before to_utf16, which relies on it.
    append_utf16(icu_lower(to_utf16(valid_utf8(text))), out);
    return out;
}

std::string upper_case_full(std::string_view text) {
    if (is_ascii(text)) {
        std::string out(text);
        for (char& c : out) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        return out;
    }
    std::string out;
    append_utf16(icu_case_map(u_strToUpper, to_utf16(valid_utf8(text))), out);
    return out;
}

// May append several characters: U+0130 gives "i" followed by U+0307.
void append_lower_case(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += ascii_lower(static_cast<char>(cp));
        return;
    }
    std::string one;
    append_utf8(one, cp);
    append_utf16(icu_lower(to_utf16(one)), out);
}

std::string lower_case_first(std::string_view text) {
    if (text.empty()) return {};
    const std::string valid = valid_utf8(text);
    std::size_t pos = 0;
    const char32_t first = next_code_point(valid, pos);
    std::string out;
    append_lower_case(first, out);
    // `pos` is now the byte offset just past the first character, so this copies the remainder
    // unchanged.
    out.append(valid, pos);
    return out;
}

bool is_alphabetic(char32_t cp) {
    return u_hasBinaryProperty(static_cast<UChar32>(cp), UCHAR_ALPHABETIC);
}

bool is_numeric(char32_t cp) {
    const auto type = u_charType(static_cast<UChar32>(cp));
    // Wider than the digits 0-9: "½" and the Roman numeral "Ⅷ" count too.
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    // ASCII folding never changes the length, so different sizes cannot match.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Bytes from 0x80 up are not folded, so "É" and "é" differ.
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

}  // namespace tovrin::mods
