// `verify_update_signature`: whether downloaded bytes carry a valid minisign signature by the
// update key. Pure function; any thread.
#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

namespace tovrin::updater {

// `update_key` is the Base64 text of the key file, `signature` the Base64 text of the signature
// file (a manifest entry's `signature`). Failures: the decoder's text for either Base64 text
// ("Bad base64: {}" or a UTF-8 fault), else "The update's signature is not valid: {fault}".
Result<Ok, std::string> verify_update_signature(std::string_view bytes, std::string_view signature,
                                                std::string_view update_key);

}  // namespace tovrin::updater
