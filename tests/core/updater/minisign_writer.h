// A minisign signer for tests: a key pair made at run time, its public-key file as the update key
// text, and signature files for any bytes (plain "Ed" or prehashed "ED"). Never a real key.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include <sodium.h>

namespace tovrin::testing {

// The length macro counts the closing zero byte as well: one input byte needs 5, four characters
// and the zero. Cutting at the first zero leaves just the text.
inline std::string base64_of(std::string_view bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.find('\0'));
    return out;
}

inline std::string decoded_base64(std::string_view text) {
    // Decoded bytes are never more than the Base64 characters, so the text's size is room enough;
    // the real length is set afterwards.
    std::string out(text.size(), '\0');
    std::size_t length = 0;
    // With no characters to ignore and no end pointer, a space, a line break or text after the
    // padding makes the call fail.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                          text.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        throw std::runtime_error("not Base64");
    out.resize(length);
    return out;
}

// Each object makes its own key pair and key id, so a signature from one does not verify with the
// update key of another.
class TestSigningKey {
public:
    TestSigningKey() {
        // Has to come before the key and random calls. It returns 1 if the library was already
        // started, so only a negative result is a failure.
        if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
        crypto_sign_keypair(public_key_.data(), secret_key_.data());
        randombytes_buf(key_id_.data(), key_id_.size());
    }

    // The minisign public-key file.
    std::string public_key_file() const {
        // The encoded part is 2 + 8 + 32 = 42 bytes: algorithm, key id and public key. It says
        // "Ed" for both kinds of signature.
        return "untrusted comment: minisign public key for tovrin tests\n" +
               base64_of("Ed" + bytes(key_id_) + bytes(public_key_)) + "\n";
    }

    // The update key text: Base64 of the public-key file.
    std::string update_key() const { return base64_of(public_key_file()); }

    // A minisign signature file for `data`.
    std::string signature_file(
        std::string_view data, bool prehashed = false,
        std::string_view trusted_comment = "timestamp:0\tfile:tovrin") const {
        std::string message(data);
        if (prehashed) {
            // For the prehashed form the 64-byte BLAKE2b digest is signed in place of the data.
            std::array<unsigned char, 64> digest{};
            crypto_generichash(digest.data(), digest.size(),
                               reinterpret_cast<const unsigned char*>(data.data()), data.size(),
                               nullptr, 0);
            message = bytes(digest);
        }
        const std::string signature = sign(message);
        // The second signature covers the raw first signature followed by the comment text,
        // without its "trusted comment: " label, so a changed comment no longer verifies.
        const std::string global = sign(signature + std::string(trusted_comment));
        // The two letters tell a verifier whether to hash the data first, so they must agree with
        // the branch above.
        return "untrusted comment: signature from tovrin test key\n" +
               base64_of(std::string(prehashed ? "ED" : "Ed") + bytes(key_id_) + signature) + "\n" +
               "trusted comment: " + std::string(trusted_comment) + "\n" + base64_of(global) + "\n";
    }

    // The manifest entry's `signature` text: Base64 of the signature file.
    std::string signature_text(std::string_view data, bool prehashed = false) const {
        // The file already has Base64 lines inside; encoding it whole turns its several lines into
        // one string that fits a JSON value.
        return base64_of(signature_file(data, prehashed));
    }

private:
    template <std::size_t N>
    static std::string bytes(const std::array<unsigned char, N>& a) {
        // Passing N keeps zero bytes, at which a plain C string would end.
        return std::string(reinterpret_cast<const char*>(a.data()), N);
    }

    // Gives the bare 64-byte Ed25519 signature without the message. The same key and message give
    // the same signature each time.
    std::string sign(std::string_view message) const {
        std::array<unsigned char, crypto_sign_BYTES> signature{};
        crypto_sign_detached(signature.data(), nullptr,
                             reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                             secret_key_.data());
        return bytes(signature);
    }

    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> public_key_{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret_key_{};
    // Written into both the public-key file and the signature files, so a verifier can match the
    // two.
    std::array<unsigned char, 8> key_id_{};
};

}  // namespace tovrin::testing
