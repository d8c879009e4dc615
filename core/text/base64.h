// Base64 writing with the standard alphabet and "=" padding, no line breaks. The strict reader
// that pairs with it is the self-update code's decode_base64_bytes (core/updater/decode_base64.h).
// Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace tovrin {

// The Base64 text of `bytes`: "A"–"Z", "a"–"z", "0"–"9", "+", "/", padded with "=" to a multiple
// of four characters.
std::string encode_base64(std::string_view bytes);

// Appends that text to `out`, for a writer that puts megabytes of it straight into its document.
void append_base64(std::string& out, std::string_view bytes);

}  // namespace tovrin
