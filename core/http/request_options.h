// RequestOptions: everything a request needs besides its address — identity, time-outs, headers,
// redirect handling, the address policy and the body cap. Plain values, copied per request; a
// client keeps one set as its defaults and a caller may adjust a copy for a single request.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tovrin::http {

struct HttpHeader {
    std::string name;
    std::string value;
};

struct RequestOptions {
    std::string user_agent;
    // Longest wait for the connection (TCP and TLS) to be set up.
    std::chrono::milliseconds connect_timeout{std::chrono::seconds(10)};
    // Limit on the whole exchange, from the start of connecting to the end of the body, redirects
    // included. None: no limit.
    std::optional<std::chrono::milliseconds> total_timeout;
    // Longest wait for the next data from the server, measured from the start of each request
    // (and of each followed redirect) and from every piece of the reply's head or body since.
    // None: no limit. Checked about once a second, so it may run out up to a second late.
    std::optional<std::chrono::milliseconds> read_timeout;
    // Sent besides the user agent. Names and values must not contain line breaks.
    std::vector<HttpHeader> headers;
    // Followed redirects obey the address policy; off, a redirect reply is the answer itself.
    bool follow_redirects = true;
    // Addresses one request may visit, the first included (10: at most 9 redirects in a row).
    int max_addresses = 10;
    // Plain http is refused except, when this is set, to a loopback host (tests' fake servers).
    bool allow_loopback_http = false;
    // Largest body a request may hold in memory; a longer reply fails with TooLarge.
    std::size_t max_body_bytes = std::size_t{32} << 20;
};

}  // namespace tovrin::http
