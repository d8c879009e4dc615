// HttpError: why an HTTP request failed, as a value with a text fit to show the player.
//
// The text names the address without its query, fragment or user part, and never repeats a
// request or reply header, so tokens carried there cannot leak into messages or logs. Plain values;
// any thread.
#pragma once

#include <string>
#include <string_view>

namespace tovrin::http {

enum class HttpErrorKind {
    Setup,           // the HTTP library or the options could not be used
    InvalidAddress,  // not an http(s) address that can be parsed
    RefusedAddress,  // refused by the address policy (plain http, a bad redirect)
    Connect,         // the host could not be resolved or reached, or TLS failed
    Timeout,         // a time-out of the request options ran out
    Transfer,        // the exchange broke off while sending or reading
    Status,          // the reply came with an unsuccessful status
    TooLarge,        // the reply body is larger than the request allows
    Cancelled,       // the caller's cancel flag was raised
    File,            // a download's file could not be written
};

struct HttpError {
    HttpErrorKind kind = HttpErrorKind::Transfer;
    std::string text;
    long status = 0;  // the reply's status for Status errors, else 0
    // File errors: the system's own description alone, for callers that name the file themselves.
    std::string system_text{};
};

// "HTTP status 404 Not Found for http://host/path" (the reason is left out for unusual codes).
HttpError status_error(long status, std::string_view shown_address);

}  // namespace tovrin::http
