// Who may talk to `tovrin-devtool serve`: the access rules of its loopback server.
//
// The server listens on 127.0.0.1 only, but any local program and any page open in a local
// browser can reach that address. So every request must name the server itself as its Host
// ("127.0.0.1:PORT" or "localhost:PORT"), which turns away pages that reach the port under a
// name of their own (DNS rebinding); a request that carries an Origin must come from the page
// the server serves ("http://" and that same Host); and every request that reaches the bridge,
// or a page that carries the token, must carry the run's random token, in the header
// "X-Tovrin-Token" or the query parameter "token". The token is compared in constant time.
//
// Fixed once built; read from any thread without a lock.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <httplib.h>

namespace tovrin::devtool {

inline constexpr std::string_view serve_token_header = "X-Tovrin-Token";
inline constexpr std::string_view serve_token_parameter = "token";

class ServeAccess {
public:
    ServeAccess(std::string token, int port);

    const std::string& token() const { return token_; }

    // Why `request` is refused whatever it asks for (its Host or its Origin); nothing when it
    // may go on.
    std::optional<std::string> refusal(const httplib::Request& request) const;

    // True when `request` carries the token, in the header or the query.
    bool carries_token(const httplib::Request& request) const;

private:
    bool is_own_host(std::string_view host) const;
    bool matches_token(std::string_view candidate) const;

    std::string token_;
    std::string numeric_host_;  // "127.0.0.1:PORT"
    std::string named_host_;    // "localhost:PORT"
};

}  // namespace tovrin::devtool
