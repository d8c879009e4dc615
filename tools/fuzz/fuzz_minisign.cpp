// libFuzzer target for the minisign key and signature readers and the check.
//
// The first part of the input is a signature file (or a key file), the rest the signed data. On
// any bytes the readers must not crash or trip a sanitizer, and no signature made from the input
// may pass the check against the fixed key below, whose secret half the fuzzer never sees.
#include <cstddef>
#include <cstdint>
#include <string>

#include <sodium.h>

#include "core/updater/minisign.h"
#include "fuzz_input.h"

namespace {

using tovrin::fuzz::require;
using namespace tovrin::updater;

// A key made at start-up: a signature the fuzzer writes can only pass by breaking Ed25519.
MinisignPublicKey fixed_key() {
    require(sodium_init() >= 0);
    MinisignPublicKey key;
    std::array<std::uint8_t, crypto_sign_SECRETKEYBYTES> secret{};
    crypto_sign_keypair(key.key.data(), secret.data());
    key.key_id = {1, 2, 3, 4, 5, 6, 7, 8};
    return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const MinisignPublicKey key = fixed_key();
    tovrin::fuzz::InputReader input(data, size);
    const std::string_view file = input.bytes(input.u16());
    const std::string_view signed_data = input.rest();

    if (auto parsed_key = parse_minisign_public_key(file); parsed_key.ok()) {
        require(parsed_key->key_id.size() == 8);
    }
    auto signature = parse_minisign_signature(file);
    if (!signature.ok()) return 0;
    // Whatever the key id, the check must refuse: either the id differs or the signature fails.
    signature->key_id = key.key_id;
    require(!verify_minisign(signed_data, *signature, key).ok());
    return 0;
}
