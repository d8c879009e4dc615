// Base64 for update keys and signatures: the standard alphabet with canonical padding only.
//
// Pure functions; any thread. Failures are the texts shown to the player.
#pragma once

#include <string>
#include <string_view>

#include "core/result.h"

namespace tovrin::updater {

// The bytes `text` encodes, read strictly: only A–Z, a–z, 0–9, "+" and "/", then "=" exactly where
// the length needs it, and a last symbol without stray low bits. The failure describes the fault:
// "Invalid symbol {byte}, offset {n}.", "Invalid input length: {n}",
// "Invalid last symbol {byte}, offset {n}." or "Invalid padding".
Result<std::string, std::string> decode_base64_bytes(std::string_view text);

// `decode_base64`: trims Unicode white space at both ends, decodes, and requires UTF-8 text.
// Failures: "Bad base64: {fault}", or the UTF-8 fault alone: "invalid utf-8 sequence of {n} bytes
// from index {i}" or "incomplete utf-8 byte sequence from index {i}".
Result<std::string, std::string> decode_base64(std::string_view text);

}  // namespace tovrin::updater
