#include "core/updater/update_signature.h"

#include <fmt/format.h>

#include "core/updater/decode_base64.h"
#include "core/updater/minisign.h"

namespace tovrin::updater {

namespace {

std::string not_valid(SignatureFault fault) {
    return fmt::format("The update's signature is not valid: {}", signature_fault_text(fault));
}

}  // namespace

Result<Ok, std::string> verify_update_signature(std::string_view bytes, std::string_view signature,
                                                std::string_view update_key) {
    const auto key_file = decode_base64(update_key);
    if (!key_file) return Err{key_file.error()};
    const auto key = parse_minisign_public_key(*key_file);
    if (!key) return Err{not_valid(key.error())};

    const auto signature_file = decode_base64(signature);
    if (!signature_file) return Err{signature_file.error()};
    const auto parsed = parse_minisign_signature(*signature_file);
    if (!parsed) return Err{not_valid(parsed.error())};

    if (auto verified = verify_minisign(bytes, *parsed, *key); !verified)
        return Err{not_valid(verified.error())};
    return ok_status;
}

}  // namespace tovrin::updater
