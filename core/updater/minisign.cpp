/*
 * Parses minisign key and signature files into fixed-size arrays and checks data against them with
 * Ed25519. Both parsers split the file into lines, decode the Base64 ones to an exact length and
 * cut the result at fixed offsets. Verification takes the two parsed values, compares their key
 * ids, and then needs two signatures to hold: one over the data or its digest, one over the first
 * signature and the trusted comment.
 */
#include "core/updater/minisign.h"

#include <cstring>
#include <optional>
#include <vector>

#include <sodium.h>

#include "core/updater/decode_base64.h"

namespace tovrin::updater {

namespace {

constexpr std::string_view trusted_prefix = "trusted comment: ";

// The lines are views into `file`, which must outlive them. A final line feed adds no empty line:
// "a\r\nb\n" gives "a" and "b". Empty lines in between are kept, since the parsers go by position.
std::vector<std::string_view> lines_of(std::string_view file) {
    std::vector<std::string_view> lines;
    while (!file.empty()) {
        const auto end = file.find('\n');
        auto line = file.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        file.remove_prefix(end + 1);
    }
    return lines;
}

// The bytes a line encodes when it decodes to exactly N bytes.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> decode_exactly(std::string_view line) {
    // The line is not trimmed, so a trailing space makes it fail. The size test must come before
    // the copy, which reads N bytes unconditionally.
    const auto bytes = decode_base64_bytes(line);
    if (!bytes || bytes->size() != N) return std::nullopt;
    std::array<std::uint8_t, N> decoded;
    std::memcpy(decoded.data(), bytes->data(), N);
    return decoded;
}

// The N bytes of `from` starting at `offset`.
template <std::size_t N, std::size_t M>
std::array<std::uint8_t, N> slice(const std::array<std::uint8_t, M>& from, std::size_t offset) {
    // There is no bounds check: offset + N must not exceed M. The furthest uses end exactly at the
    // array's end, 10 + 32 = 42 for a key and 10 + 64 = 74 for a signature.
    std::array<std::uint8_t, N> to;
    std::memcpy(to.data(), from.data() + offset, N);
    return to;
}

// The two-letter algorithm tag at the start of a decoded key or signature line.
template <std::size_t M>
std::string_view algorithm_tag(const std::array<std::uint8_t, M>& bytes) {
    // A view into `bytes`, valid as long as that array lives.
    return {reinterpret_cast<const char*>(bytes.data()), 2};
}

bool verify(const std::array<std::uint8_t, 64>& signature, std::string_view message,
            const std::array<std::uint8_t, 32>& key) {
    return crypto_sign_verify_detached(signature.data(),
                                       reinterpret_cast<const unsigned char*>(message.data()),
                                       message.size(), key.data()) == 0;
}

}  // namespace

std::string_view signature_fault_text(SignatureFault fault) {
    switch (fault) {
        case SignatureFault::Encoding:
            return "Invalid encoding in minisign data";
        case SignatureFault::Algorithm:
            return "This signature algorithm is not supported by this implementation";
        case SignatureFault::KeyId:
            return "The signature was created with a different key than the one provided";
        case SignatureFault::Verification:
            return "The signature verification failed";
    }
    // Reached only by a value outside the enumerators; it reads as a failure too.
    return "The signature verification failed";
}

Result<MinisignPublicKey, SignatureFault> parse_minisign_public_key(std::string_view file) {
    const auto lines = lines_of(file);
    // The first line, the untrusted comment, is skipped without a look at its content.
    if (lines.size() < 2) return Err{SignatureFault::Encoding};
    const auto bytes = decode_exactly<2 + 8 + 32>(lines[1]);
    if (!bytes) return Err{SignatureFault::Encoding};
    const auto tag = algorithm_tag(*bytes);
    // Either tag is accepted and then forgotten: whether the data is hashed first is decided by
    // the signature's tag.
    if (tag != "Ed" && tag != "ED") return Err{SignatureFault::Algorithm};
    MinisignPublicKey key;
    key.key_id = slice<8>(*bytes, 2);
    key.key = slice<32>(*bytes, 10);
    return key;
}

Result<MinisignSignature, SignatureFault> parse_minisign_signature(std::string_view file) {
    const auto lines = lines_of(file);
    if (lines.size() < 4) return Err{SignatureFault::Encoding};
    const auto signature = decode_exactly<2 + 8 + 64>(lines[1]);
    const auto global = decode_exactly<64>(lines[3]);
    // substr shortens to what the line holds, so a line shorter than the prefix compares unequal
    // instead of throwing.
    if (!signature || !global || lines[2].substr(0, trusted_prefix.size()) != trusted_prefix)
        return Err{SignatureFault::Encoding};
    const auto tag = algorithm_tag(*signature);
    if (tag != "Ed" && tag != "ED") return Err{SignatureFault::Algorithm};
    MinisignSignature result;
    result.prehashed = tag == "ED";
    result.key_id = slice<8>(*signature, 2);
    result.signature = slice<64>(*signature, 10);
    result.trusted_comment = std::string(lines[2].substr(trusted_prefix.size()));
    result.global_signature = *global;
    return result;
}

Result<Ok, SignatureFault> verify_minisign(std::string_view data,
                                           const MinisignSignature& signature,
                                           const MinisignPublicKey& key) {
    // Compared first, so that a signature made with another key gets its own fault instead of a
    // general verification failure.
    if (signature.key_id != key.key_id) return Err{SignatureFault::KeyId};
    // libsodium must be initialised before use; repeated calls do no harm.
    if (sodium_init() < 0) return Err{SignatureFault::Verification};

    // The maximum is 64 bytes, the BLAKE2b-512 size that "ED" signs. The array is declared out
    // here because `message` may point into it until the check below.
    std::array<unsigned char, crypto_generichash_BYTES_MAX> digest{};
    std::string_view message = data;
    if (signature.prehashed) {
        crypto_generichash(digest.data(), digest.size(),
                           reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                           nullptr, 0);
        message = std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size());
    }
    if (!verify(signature.signature, message, key.key)) return Err{SignatureFault::Verification};

    // The signed message is the 64 raw signature bytes followed directly by the comment, without
    // its prefix or line end. The explicit length keeps zero bytes. This ties the comment to this
    // one signature, so neither can be exchanged alone.
    std::string global_message(reinterpret_cast<const char*>(signature.signature.data()),
                               signature.signature.size());
    global_message += signature.trusted_comment;
    if (!verify(signature.global_signature, global_message, key.key))
        return Err{SignatureFault::Verification};
    return ok_status;
}

}  // namespace tovrin::updater
