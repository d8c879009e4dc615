// Masking secrets in text that is about to be logged. Every line of the log passes through
// `redact_secrets`, so an address, a request body or a reply quoted in a message never puts a
// key or a token into the log file.
//
// What is masked (names compared ignoring ASCII case, each standing on its own, not as the tail
// of a longer name; a "-" separates names, so X-Amz-Signature holds the name "Signature"). The
// secret names: key, auth, api_key, apikey, token, access_token, accessToken, refresh_token,
// refreshToken, id_token, idToken, authorization, password, secret, client_secret, clientSecret,
// apiToken, api_token, cookie, signature, sig.
//   - query and form parameters of a secret name, with "=" or its percent-encoded "%3D" (the
//     name may follow an escape such as "%3F"): the value up to the next '&' (or "%26" after
//     "%3D"), blank, quote or bracket;
//   - JSON members of a secret name at any depth, also in a JSON text quoted inside a string
//     (\"token\":\"…\"): the value of any type but null (a whole object or array included);
//   - an Authorization header ("Authorization: Bearer …", also Proxy-Authorization): the value
//     up to the end of its line;
//   - the password of the user information in an address ("https://user:secret@host").
// Each secret value becomes "<redacted>"; an empty value is left as it is. Pure function; any
// thread. Masking twice gives the same text as masking once.
#pragma once

#include <string>
#include <string_view>

namespace tovrin::log {

inline constexpr std::string_view redacted_text = "<redacted>";

std::string redact_secrets(std::string_view text);

}  // namespace tovrin::log
