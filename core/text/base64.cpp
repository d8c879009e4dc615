/*
 * Packs three bytes at a time into a 24-bit group and cuts it into four 6-bit indexes of the
 * alphabet. encode_base64 is append_base64 run on an empty string.
 */
#include "core/text/base64.h"

namespace tovrin {

std::string encode_base64(std::string_view bytes) {
    std::string out;
    append_base64(out, bytes);
    return out;
}

void append_base64(std::string& out, std::string_view bytes) {
    static constexpr char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Written in place: a payload can be megabytes, and appending char by char costs a check each.
    const std::size_t start = out.size();
    // Every three bytes, or a last part of three, take four characters: 4 bytes give (4 + 2) / 3 *
    // 4 = 8. The resize may move the buffer, so `bytes` must not view `out`.
    out.resize(start + (bytes.size() + 2) / 3 * 4);
    char* to = out.data() + start;
    std::size_t i = 0;
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned group = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        *to++ = alphabet[group >> 18 & 63];
        *to++ = alphabet[group >> 12 & 63];
        *to++ = alphabet[group >> 6 & 63];
        *to++ = alphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The absent bytes count as zero bits: the single byte 0x41 gives "QQ==", and two bytes
        // give three characters and one "=".
        const unsigned group = byte(i) << 16 | (rest == 2 ? byte(i + 1) << 8 : 0u);
        *to++ = alphabet[group >> 18 & 63];
        *to++ = alphabet[group >> 12 & 63];
        *to++ = rest == 2 ? alphabet[group >> 6 & 63] : '=';
        *to++ = '=';
    }
}

}  // namespace tovrin
