/*
 * Converts configuration text between its plain form and the prefixed Base64 form of a Brotli
 * stream. Decoding checks the prefix, the Base64, the stream and the UTF-8 in turn, and hands back
 * the original text when a step fails. Encoding decodes first and then packs if the size test
 * passes. An UnpackBudget passed by the caller carries the remaining allowance from one text to
 * the next.
 */
#include "core/modlists/format/packed_config.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <brotli/decode.h>
#include <brotli/encode.h>

#include "core/text/base64.h"
#include "core/text/utf8.h"
#include "core/text/white_space.h"
#include "core/updater/decode_base64.h"

namespace tovrin::modlists {

namespace {

constexpr int kQuality = 11;
constexpr int kWindowBits = 22;
constexpr std::size_t kBufferSize = 4096;

// The unpacked bytes of one complete Brotli stream; none when it is damaged, truncated, followed
// by more bytes, or larger than the cap or than what the budget has left.
std::optional<std::string> unpack_brotli(std::string_view packed, UnpackBudget& budget) {
    BrotliDecoderState* decoder = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (decoder == nullptr) return std::nullopt;
    std::string out;
    std::array<std::uint8_t, kBufferSize> buffer;
    auto next_in = reinterpret_cast<const std::uint8_t*>(packed.data());
    std::size_t available_in = packed.size();
    std::optional<std::string> result;
    for (;;) {
        std::uint8_t* next_out = buffer.data();
        std::size_t available_out = buffer.size();
        const BrotliDecoderResult step = BrotliDecoderDecompressStream(
            decoder, &available_in, &next_in, &available_out, &next_out, nullptr);
        // Output is collected before the step result is looked at, because the final, successful
        // step can deliver bytes too. The size checks follow each round, so out passes a limit by
        // at most one buffer of 4096 bytes.
        out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - available_out);
        if (out.size() > budget.left) {
            budget.exceeded = true;
            break;
        }
        if (out.size() > kMaxUnpackedBytes) break;
        if (step == BROTLI_DECODER_RESULT_SUCCESS) {
            // Input left over after the stream's end leaves result empty, which rejects trailing
            // bytes.
            if (available_in == 0) result = std::move(out);
            break;
        }
        if (step == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
        break;  // an error, or input that ends before the stream does
    }
    BrotliDecoderDestroyInstance(decoder);
    // A failed stream is charged for what it unpacked as well. Once out has been moved from, its
    // size says nothing, so result is measured instead; std::min keeps the unsigned allowance from
    // wrapping below zero.
    budget.left -= std::min(budget.left, result ? result->size() : out.size());
    return result;
}

std::string pack_brotli(std::string_view plain) {
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(plain.size()));
    std::size_t size = out.size();
    if (out.empty() || !BrotliEncoderCompress(
                           kQuality, kWindowBits, BROTLI_MODE_GENERIC, plain.size(),
                           reinterpret_cast<const std::uint8_t*>(plain.data()), &size, out.data()))
        return {};
    return std::string(reinterpret_cast<const char*>(out.data()), size);
}

}  // namespace

std::string decode_br64(std::string_view text) {
    // This budget lies above the cap, so a text it stops is over the cap as well.
    UnpackBudget one_text{kMaxUnpackedBytes + 1};
    return decode_br64(text, one_text);
}

std::string decode_br64(std::string_view text, UnpackBudget& budget) {
    if (!text.starts_with(kPackedPrefix)) return std::string(text);
    auto bytes = updater::decode_base64_bytes(trim_white_space(text.substr(kPackedPrefix.size())));
    if (!bytes) return std::string(text);
    auto plain = unpack_brotli(*bytes, budget);
    if (!plain || !is_valid_utf8(*plain)) return std::string(text);
    return std::move(*plain);
}

std::string encode_br64(std::string_view text) {
    // Decoding first keeps packed text from being packed twice.
    std::string plain = decode_br64(text);
    if (plain.empty()) return plain;
    const std::string packed = pack_brotli(plain);
    // The test counts raw Brotli bytes plus the 5-byte prefix: for 100 plain bytes, 94 packed ones
    // pass (99) and 95 do not (100).
    if (packed.empty() || packed.size() + kPackedPrefix.size() >= plain.size()) return plain;
    return std::string(kPackedPrefix) + encode_base64(packed);
}

}  // namespace tovrin::modlists
