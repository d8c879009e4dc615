// Masking secrets in text that is about to be logged. Every line of the log passes through
// `redact_secrets`, so an address, a request body or a reply quoted in a message never puts a
// key or a token into the log file.
//
// What is masked (names compared ignoring ASCII case, each standing on its own, not as the tail
// of a longer name):
//   - query and form parameters: key=, auth=, api_key=, apikey=, token=, access_token=,
//     refresh_token=, id_token=, idToken=, refreshToken= — the value up to the next '&', blank,
//     quote or bracket;
//   - JSON members whose string value is a secret: "token", "api_key", "apiKey",
//     "access_token", "accessToken", "refresh_token", "refreshToken", "id_token", "idToken",
//     "authorization";
//   - an Authorization header ("Authorization: Bearer …", also Proxy-Authorization): the value
//     up to the end of its line.
// Each secret value becomes "<redacted>"; an empty value is left as it is. Pure function; any
// thread. Masking twice gives the same text as masking once.
#pragma once

#include <string>
#include <string_view>

namespace tovrin::log {

inline constexpr std::string_view redacted_text = "<redacted>";

std::string redact_secrets(std::string_view text);

}  // namespace tovrin::log
