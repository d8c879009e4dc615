/*
 * Compares a request's headers and query with strings fixed at construction from the port and the
 * token. refusal and carries_token are independent questions: passing the first says nothing about
 * the token, so a caller that needs both must ask both.
 */
#include "tools/devtool/serve_access.h"

#include <sodium.h>

namespace tovrin::devtool {

ServeAccess::ServeAccess(std::string token, int port)
    : token_(std::move(token)),
      numeric_host_("127.0.0.1:" + std::to_string(port)),
      named_host_("localhost:" + std::to_string(port)) {}

std::optional<std::string> ServeAccess::refusal(const httplib::Request& request) const {
    // A request with two Host or two Origin headers is not one a browser sends.
    if (request.get_header_value_count("Host") != 1) return "exactly one Host header is needed";
    const std::string host = request.get_header_value("Host");
    if (!is_own_host(host)) return "the Host " + host + " is not this server";
    const std::size_t origins = request.get_header_value_count("Origin");
    if (origins > 1) return "more than one Origin header";
    if (origins == 1) {
        const std::string origin = request.get_header_value("Origin");
        if (origin != "http://" + host) return "the Origin " + origin + " is not this server";
    }
    return std::nullopt;
}

bool ServeAccess::carries_token(const httplib::Request& request) const {
    const std::string header(serve_token_header);
    // A header that is present decides alone; a wrong one is not rescued by a right query
    // parameter.
    if (request.has_header(header)) return matches_token(request.get_header_value(header));
    const std::string parameter(serve_token_parameter);
    return request.has_param(parameter) && matches_token(request.get_param_value(parameter));
}

bool ServeAccess::is_own_host(std::string_view host) const {
    return host == numeric_host_ || host == named_host_;
}

bool ServeAccess::matches_token(std::string_view candidate) const {
    // sodium_memcmp reads the same number of bytes from both sides, so the lengths must be equal
    // before it runs.
    return candidate.size() == token_.size() &&
           sodium_memcmp(candidate.data(), token_.data(), token_.size()) == 0;
}

}  // namespace tovrin::devtool
