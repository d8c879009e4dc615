/*
 * Decodes Base64 in two layers. The byte decoder checks symbols, length and padding before it
 * allocates its output, then unpacks groups of four symbols and a shorter tail. The text decoder
 * trims its input, runs the byte decoder and scans the result as UTF-8, where the first fault
 * becomes the error text. Nothing is kept between calls; the symbol table is a compile-time
 * constant.
 */
#include "core/updater/decode_base64.h"

#include <array>
#include <cstdint>
#include <optional>

#include <fmt/format.h>

#include "core/text/white_space.h"

namespace tovrin::updater {

namespace {

// The value of each byte as a symbol, -1 for bytes that are not one: a table, because a payload
// of a modlist PDF is megabytes of symbols.
constexpr std::array<std::int8_t, 256> kSymbolValues = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    // A symbol's value is its position here: 'A' is 0, 'a' 26, '0' 52 and '/' 63. The loop stops
    // at 64, so the string's closing zero byte keeps -1.
    constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return values;
}();

int symbol_value(unsigned char c) { return kSymbolValues[c]; }

// The first fault of a UTF-8 text as the decoder names it: the length of the bad sequence (none
// when the text ends inside one) and the index where the valid prefix ends.
struct Utf8Fault {
    std::optional<std::size_t> length;
    std::size_t index = 0;
};

std::optional<Utf8Fault> first_utf8_fault(std::string_view s) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const auto continuation = [](unsigned char b) { return b >= 0x80 && b <= 0xBF; };
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char b0 = at(i);
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        std::size_t width;
        unsigned char lo = 0x80, hi = 0xBF;  // the range allowed for the second byte
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            width = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            width = 3;
            // A lower second byte after E0 or F0 would be an overlong form, a higher one after ED
            // a surrogate, and a higher one after F4 a value past U+10FFFF.
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            width = 4;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            // 80 to C1 and F5 to FF cannot start a sequence.
            return Utf8Fault{1, i};
        }
        for (std::size_t k = 1; k < width; ++k) {
            // The end is tested before the byte is read: E2 82 at the very end is incomplete,
            // while E2 82 41 is a bad sequence of length 2, the bytes that did fit.
            if (i + k >= s.size()) return Utf8Fault{std::nullopt, i};
            const unsigned char b = at(i + k);
            const bool fits = k == 1 ? (b >= lo && b <= hi) : continuation(b);
            if (!fits) return Utf8Fault{k, i};
        }
        i += width;
    }
    return std::nullopt;
}

std::string utf8_fault_text(const Utf8Fault& fault) {
    if (fault.length)
        return fmt::format("invalid utf-8 sequence of {} bytes from index {}", *fault.length,
                           fault.index);
    return fmt::format("incomplete utf-8 byte sequence from index {}", fault.index);
}

}  // namespace

Result<std::string, std::string> decode_base64_bytes(std::string_view text) {
    // Without a "=" find gives npos, which min turns into the text's length, so the whole text
    // counts as symbols.
    const std::size_t first_pad = std::min(text.find('='), text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool valid = i < first_pad ? symbol_value(c) >= 0 : c == '=';
        if (!valid) return Err{fmt::format("Invalid symbol {}, offset {}.", c, i)};
    }
    const std::size_t symbols = first_pad;
    const std::size_t padding = text.size() - first_pad;
    // A single symbol left over carries 6 bits, too few for a byte.
    if (symbols % 4 == 1) return Err{fmt::format("Invalid input length: {}", symbols)};
    // Six symbols need two "="; the outer remainder makes the count zero, not four, after a full
    // group.
    if (padding != (4 - symbols % 4) % 4) return Err{std::string("Invalid padding")};

    // Seven symbols give 3 + 2 = 5 bytes.
    std::string out(symbols / 4 * 3 + (symbols % 4 == 0 ? 0 : symbols % 4 - 1), '\0');
    char* to = out.data();
    auto value = [&](std::size_t i) {
        return static_cast<std::uint32_t>(symbol_value(static_cast<unsigned char>(text[i])));
    };
    std::size_t i = 0;
    for (; i + 4 <= symbols; i += 4) {
        // "TWFu" has the values 19, 22, 5 and 46, which pack into 0x4D616E, the bytes of "Man".
        const std::uint32_t group =
            value(i) << 18 | value(i + 1) << 12 | value(i + 2) << 6 | value(i + 3);
        *to++ = static_cast<char>(group >> 16);
        *to++ = static_cast<char>(group >> 8 & 0xFF);
        *to++ = static_cast<char>(group & 0xFF);
    }
    std::uint32_t bits = 0;
    int count = 0;
    // "TQ==" collects 0x4D0: the byte 0x4D and four zero bits. "TR==" collects 0x4D1 and is
    // refused below for its stray bit.
    for (; i < symbols; ++i) {
        bits = (bits << 6) | value(i);
        count += 6;
        if (count >= 8) {
            count -= 8;
            *to++ = static_cast<char>((bits >> count) & 0xFF);
        }
    }
    // Bits left over belong to no byte; a canonical encoding leaves them zero.
    if (count > 0 && (bits & ((1u << count) - 1)) != 0) {
        const std::size_t last = symbols - 1;
        return Err{fmt::format("Invalid last symbol {}, offset {}.",
                               static_cast<unsigned char>(text[last]), last)};
    }
    return out;
}

Result<std::string, std::string> decode_base64(std::string_view text) {
    // The byte decoder accepts no white space, so a line break inside the text still fails.
    // Offsets in its errors count from the trimmed start.
    auto bytes = decode_base64_bytes(trim_white_space(text));
    if (!bytes) return Err{fmt::format("Bad base64: {}", bytes.error())};
    if (const auto fault = first_utf8_fault(*bytes)) return Err{utf8_fault_text(*fault)};
    return std::move(bytes).value();
}

}  // namespace tovrin::updater
