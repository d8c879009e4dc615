/*
 * Replaces character references in a text by the UTF-8 characters they stand for. The decoder
 * copies plain stretches unchanged, looks for the end of a reference at each "&", and hands what
 * lies between to the numeric or the named reader. Whenever either step yields nothing, the "&" is
 * kept as text and the scan goes on right behind it. Output is never scanned again, so "&amp;lt;"
 * becomes "&lt;" and not "<".
 */
#include <charconv>
#include <cstdint>

#include "core/moddb/html_text.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"

namespace tovrin::moddb {

namespace {

struct NamedReference {
    std::string_view name;
    char32_t character;
};

constexpr NamedReference named_references[] = {
    {"lt", U'<'},       {"gt", U'>'},       {"amp", U'&'},      {"quot", U'"'},
    {"apos", U'\''},    {"nbsp", 0xA0},     {"copy", 0xA9},     {"rarr", 0x2192},
    {"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018},  {"rsquo", 0x2019},
    {"ldquo", 0x201C},  {"rdquo", 0x201D},  {"hellip", 0x2026},
};

std::optional<char32_t> numeric_reference(std::string_view digits) {
    int base = 10;
    if (!digits.empty() && (digits.front() == 'x' || digits.front() == 'X')) {
        base = 16;
        digits.remove_prefix(1);
    }
    // std::from_chars accepts no plus sign, so one is dropped here; "#+65" therefore reads as 65,
    // the letter A.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // The whole text must be used up: "12a" stops early and is refused, as are a lone "x" and a
    // number too large for 32 bits.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    // Surrogates and values above 0x10FFFF are not Unicode scalar values and have no valid UTF-8
    // form.
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(value);
}

std::optional<char32_t> reference_character(std::string_view name) {
    if (!name.empty() && name.front() == '#') return numeric_reference(name.substr(1));
    for (const auto& reference : named_references)
        if (reference.name == name) return reference.character;
    return std::nullopt;
}

// The position of the ";" that closes a reference starting at `amp`, or npos when white space,
// another "&" or the end comes first.
std::size_t reference_end(std::string_view text, std::size_t amp) {
    std::size_t pos = amp + 1;
    while (pos < text.size()) {
        if (text[pos] == ';') return pos;
        if (text[pos] == '&') return std::string_view::npos;
        std::size_t next = pos;
        // Steps by whole code points so that white space outside ASCII ends the search too.
        const char32_t cp = next_code_point(text, next);
        if (is_white_space(cp)) return std::string_view::npos;
        pos = next;
    }
    return std::string_view::npos;
}

}  // namespace

std::string decode_html_entities(std::string_view text) {
    if (text.find('&') == std::string_view::npos) return std::string(text);
    const std::string valid = valid_utf8(text);
    const std::string_view source = valid;
    std::string out;
    // Each accepted reference is at least as long as its character in UTF-8, so the output never
    // outgrows this reservation.
    out.reserve(source.size());
    std::size_t pos = 0;
    while (pos < source.size()) {
        const auto amp = source.find('&', pos);
        if (amp == std::string_view::npos) {
            out.append(source.substr(pos));
            break;
        }
        out.append(source.substr(pos, amp - pos));
        const auto end = reference_end(source, amp);
        const auto character = end == std::string_view::npos
                                   ? std::nullopt
                                   : reference_character(source.substr(amp + 1, end - amp - 1));
        if (character) {
            append_utf8(out, *character);
            pos = end + 1;
        } else {
            out += '&';
            // Only the "&" is consumed, so a reference directly after it is still found: "&&lt;"
            // gives "&<".
            pos = amp + 1;
        }
    }
    return out;
}

}  // namespace tovrin::moddb
