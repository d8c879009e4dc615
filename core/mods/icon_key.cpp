// SipHash is written out here because no packaged library offers the 1-3 variant the keys use.

#include "core/mods/icon_key.h"

#include <fmt/format.h>

namespace tovrin::mods {

namespace {

// `bits` must lie between 1 and 63, because 0 would shift right by the full 64 bits, which is
// undefined. The callers pass 13 to 32.
constexpr std::uint64_t rotate_left(std::uint64_t x, int bits) {
    return (x << bits) | (x >> (64 - bits));
}

struct SipState {
    std::uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = rotate_left(v1, 13);
        v1 ^= v0;
        v0 = rotate_left(v0, 32);
        v2 += v3;
        v3 = rotate_left(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotate_left(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotate_left(v1, 17);
        v1 ^= v2;
        v2 = rotate_left(v2, 32);
    }

    // The word enters v3 before the rounds and v0 after them, so both halves are needed for the
    // standard result.
    void absorb(std::uint64_t word, int rounds) {
        v3 ^= word;
        for (int i = 0; i < rounds; ++i) round();
        v0 ^= word;
    }
};

// Assembling byte by byte gives the same word on any host byte order and needs no alignment: bytes
// 01 02 give 0x0201. `count` may be at most 8.
std::uint64_t little_endian_word(const unsigned char* bytes, std::size_t count) {
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < count; ++i) word |= std::uint64_t{bytes[i]} << (8 * i);
    return word;
}

}  // namespace

std::uint64_t siphash(std::string_view bytes, std::uint64_t k0, std::uint64_t k1,
                      int compression_rounds, int finalization_rounds) {
    SipState state{k0 ^ 0x736f6d6570736575ull, k1 ^ 0x646f72616e646f6dull,
                   k0 ^ 0x6c7967656e657261ull, k1 ^ 0x7465646279746573ull};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t whole = bytes.size() / 8 * 8;
    for (std::size_t i = 0; i < whole; i += 8)
        state.absorb(little_endian_word(data + i, 8), compression_rounds);
    // The tail has 0 to 7 bytes, so it never reaches the top byte, which takes the length modulo
    // 256. For 10 bytes, `whole` is 8, two bytes remain and the top byte is 0x0a. This word is
    // absorbed even when no bytes remain.
    const std::uint64_t last = little_endian_word(data + whole, bytes.size() - whole) |
                               (std::uint64_t{bytes.size() & 0xff} << 56);
    state.absorb(last, compression_rounds);
    state.v2 ^= 0xff;
    for (int i = 0; i < finalization_rounds; ++i) state.round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}

std::string icon_key(std::string_view source_path) {
    std::string message(source_path);
    message += '\xFF';
    return fmt::format("{:016x}", siphash(message, 0, 0, 1, 3));
}

}  // namespace tovrin::mods
