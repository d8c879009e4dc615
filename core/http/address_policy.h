// Which addresses a request may go to, and how an address is shown in messages.
//
// The rule: https anywhere; plain http only to a loopback host and only when the caller allows it.
// Redirects follow the same rule with their own texts. Pure functions; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/http/http_error.h"

namespace tovrin::http {

// True for exactly "localhost", "127.0.0.1", "::1" and "[::1]".
bool is_loopback_host(std::string_view host);

// Nothing when a request may go to `address`; else an InvalidAddress or RefusedAddress error.
std::optional<HttpError> check_address(std::string_view address, bool allow_loopback_http);

// The decision on a redirect to `target` after `visited` addresses (the first request's included):
// "too many redirects" from the limit on, then the address rule, with the text "refused a redirect
// to an insecure (http) address" for plain http to any other host.
std::optional<HttpError> check_redirect(std::string_view target, int visited, int max_addresses,
                                        bool allow_loopback_http);

// The address as shown in messages: scheme, host, port and path, without user, query or fragment.
// An address that cannot be parsed shows as "(invalid address)".
std::string shown_address(std::string_view address);

}  // namespace tovrin::http
