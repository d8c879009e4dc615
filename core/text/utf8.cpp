/*
 * Checks, repairs, escapes, cuts and decodes UTF-8, with sequence_length deciding what is
 * well-formed. valid_utf8, reversible_utf8, take_chars and next_code_point step by the length it
 * gives, or by one byte where it gives 0, so they always move on through damaged input.
 * bytes_from_reversible_utf8 undoes reversible_utf8 byte for byte. take_bytes_at_char_boundary and
 * append_utf8 do not validate what they are given.
 */
#include "core/text/utf8.h"

#include <cstdint>
#include <cstring>

namespace tovrin {

namespace {

// Length of the well-formed sequence starting at `pos`, or 0 when it is ill-formed.
std::size_t sequence_length(std::string_view s, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // `pos` must be below s.size(), as the first byte is read without a check.
    const unsigned char b0 = byte(pos);
    if (b0 < 0x80) return 1;
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 could only start an overlong form of an ASCII character, so two-byte leads begin
    // at C2.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        // The narrower range of the second byte refuses overlong forms: E0 80 80 would be a second
        // spelling of U+0000.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        // Below F0 90 the character would fit in three bytes; above F4 8F it would pass U+10FFFF,
        // the last code point.
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (pos + len > s.size()) return 0;
    if (byte(pos + 1) < lo || byte(pos + 1) > hi) return 0;
    for (std::size_t i = 2; i < len; ++i)
        if (byte(pos + i) < 0x80 || byte(pos + i) > 0xBF) return 0;
    return len;
}

// The first place from `pos` on, in steps of eight bytes, where the next eight are not all ASCII
// (most text is ASCII, and this is where a check spends its time).
std::size_t past_ascii_words(std::string_view s, std::size_t pos) {
    constexpr std::uint64_t high_bits = 0x8080808080808080u;
    std::uint64_t word = 0;
    while (pos + sizeof word <= s.size()) {
        // memcpy reads the word at any alignment. An ASCII byte has its top bit clear, so one mask
        // tests all eight whatever the byte order.
        std::memcpy(&word, s.data() + pos, sizeof word);
        if ((word & high_bits) != 0) break;
        pos += sizeof word;
    }
    return pos;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        pos = past_ascii_words(bytes, pos);
        // The steps of eight may land exactly on the end, where sequence_length would have no byte
        // to read.
        if (pos >= bytes.size()) break;
        const std::size_t len = sequence_length(bytes, pos);
        if (len == 0) return false;
        pos += len;
    }
    return true;
}

// Each byte that starts no well-formed sequence gets its own U+FFFD: E2 82, cut short of its third
// byte, gives two. The result can therefore be longer than the input.
std::string valid_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t len = sequence_length(bytes, pos);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            ++pos;
        } else {
            out.append(bytes.substr(pos, len));
            pos += len;
        }
    }
    return out;
}

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The byte FF becomes U+FFFD followed by "FF", five bytes for one.
void append_escaped_byte(std::string& out, unsigned char byte) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += kReplacement;
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string reversible_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t len = sequence_length(bytes, pos);
        const std::string_view sequence = bytes.substr(pos, len == 0 ? 1 : len);
        // A genuine U+FFFD in the input is escaped too, as its bytes EF, BF and BD. Every U+FFFD
        // in the result therefore starts an escape, and without this one followed by "41" would
        // read back as the byte 0x41.
        if (len == 0 || sequence == kReplacement) {
            for (char byte : sequence) append_escaped_byte(out, static_cast<unsigned char>(byte));
        } else {
            out.append(sequence);
        }
        pos += sequence.size();
    }
    return out;
}

std::string bytes_from_reversible_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (text.substr(pos, kReplacement.size()) == kReplacement &&
            pos + kReplacement.size() + 2 <= text.size()) {
            const int high = hex_value(text[pos + kReplacement.size()]);
            const int low = hex_value(text[pos + kReplacement.size() + 1]);
            // A marker without two hex digits after it is no escape and is copied as it stands,
            // byte by byte.
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                pos += kReplacement.size() + 2;
                continue;
            }
        }
        out += text[pos++];
    }
    return out;
}

std::string take_chars(std::string_view text, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t count = 0; count < n && pos < text.size(); ++count) {
        const std::size_t len = sequence_length(text, pos);
        // An ill-formed byte counts as one character here. A text with fewer than `n` characters
        // is returned whole.
        pos += len == 0 ? 1 : len;
    }
    return std::string(text.substr(0, pos));
}

// The result views the bytes of `text` and must not outlive them.
std::string_view take_bytes_at_char_boundary(std::string_view text, std::size_t most_bytes) {
    if (text.size() <= most_bytes) return text;
    // text[end] is the first byte left out; while it continues a character, the cut moves back to
    // where that character starts. C3 A9 C3 A9 with most_bytes 3 gives the first two bytes.
    std::size_t end = most_bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// `pos` must be below text.size(). It moves past what was read, so a caller can loop until it
// reaches the size.
char32_t next_code_point(std::string_view text, std::size_t& pos) {
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[i])); };
    const std::size_t len = sequence_length(text, pos);
    char32_t cp;
    switch (len) {
    case 1: cp = b(pos); break;
    case 2: cp = ((b(pos) & 0x1F) << 6) | (b(pos + 1) & 0x3F); break;
    // E2 82 AC gives 0x2000 | 0x80 | 0x2C = U+20AC.
    case 3: cp = ((b(pos) & 0x0F) << 12) | ((b(pos + 1) & 0x3F) << 6) | (b(pos + 2) & 0x3F); break;
    case 4:
        cp = ((b(pos) & 0x07) << 18) | ((b(pos + 1) & 0x3F) << 12) | ((b(pos + 2) & 0x3F) << 6) |
             (b(pos + 3) & 0x3F);
        break;
    // Length 0 means ill-formed: one byte is used up, and the result cannot be told from a genuine
    // U+FFFD.
    default: ++pos; return U'\uFFFD';
    }
    pos += len;
    return cp;
}

// `cp` must be a Unicode scalar value, as only its size is looked at, to choose one to four bytes.
void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // The lead byte holds the top bits and each later byte six more: U+20AC gives E2 82 AC,
        // the reverse of next_code_point.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace tovrin
