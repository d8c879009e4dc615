// minisign: reading a public-key file and a signature file, and checking a signature.
//
// A key file is an untrusted comment line and the Base64 of "Ed" + 8-byte key id + 32-byte
// Ed25519 key. A signature file is an untrusted comment line, the Base64 of a 2-byte algorithm
// tag + key id + 64-byte signature, a "trusted comment: " line, and the Base64 of a 64-byte global
// signature over the signature and the trusted comment. Tag "Ed" signs the data itself, "ED" its
// BLAKE2b-512 digest. Lines end at a line feed; a carriage return before it is dropped.
// Pure functions (libsodium does the cryptography); any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.h"

namespace tovrin::updater {

enum class SignatureFault { Encoding, Algorithm, KeyId, Verification };

// "Invalid encoding in minisign data", "This signature algorithm is not supported by this
// implementation", "The signature was created with a different key than the one provided",
// "The signature verification failed".
std::string_view signature_fault_text(SignatureFault fault);

using KeyId = std::array<std::uint8_t, 8>;

struct MinisignPublicKey {
    KeyId key_id{};
    std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
    bool prehashed = false;  // tag "ED"
    KeyId key_id{};
    std::array<std::uint8_t, 64> signature{};
    std::string trusted_comment;  // the text after "trusted comment: "
    std::array<std::uint8_t, 64> global_signature{};
};

Result<MinisignPublicKey, SignatureFault> parse_minisign_public_key(std::string_view file);

Result<MinisignSignature, SignatureFault> parse_minisign_signature(std::string_view file);

// Both the signature over `data` and the global signature must hold for `key`.
Result<Ok, SignatureFault> verify_minisign(std::string_view data,
                                           const MinisignSignature& signature,
                                           const MinisignPublicKey& key);

}  // namespace tovrin::updater
