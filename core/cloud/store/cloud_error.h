// CloudError: the error of every operation on the community store, one of eight kinds, each with
// a fixed message made by cloud_error_message. Commands show that message unchanged.
//
// Messages never hold a token or key: Unreachable texts come from describe_http_error, which
// drops every address's query. Plain values; any thread.
#pragma once

#include <filesystem>
#include <string>

namespace tovrin::cloud {

enum class CloudErrorKind {
    Offline,      // offline mode is on
    Unreachable,  // the HTTP exchange failed; `text` describes it
    NotAllowed,   // 401 or 403; `text` is the operation's context phrase
    Unexpected,   // a reply the manager can't use; `text` says what
    SignIn,       // sign-up or token refresh failed; `text` says why
    NeedsMove,    // the identity belongs to the previous project
    Message,      // a plain message of a calling operation, shown as it is
    WriteFailed,  // `path` could not be written; `text` is the system's error
};

struct CloudError {
    CloudErrorKind kind = CloudErrorKind::Message;
    std::string text;
    std::filesystem::path path;  // WriteFailed only

    static CloudError offline() { return {CloudErrorKind::Offline, {}, {}}; }
    static CloudError unreachable(std::string text) {
        return {CloudErrorKind::Unreachable, std::move(text), {}};
    }
    static CloudError not_allowed(std::string context) {
        return {CloudErrorKind::NotAllowed, std::move(context), {}};
    }
    static CloudError unexpected(std::string text) {
        return {CloudErrorKind::Unexpected, std::move(text), {}};
    }
    static CloudError sign_in(std::string text) {
        return {CloudErrorKind::SignIn, std::move(text), {}};
    }
    static CloudError needs_move() { return {CloudErrorKind::NeedsMove, {}, {}}; }
    static CloudError message(std::string text) {
        return {CloudErrorKind::Message, std::move(text), {}};
    }
    static CloudError write_failed(std::filesystem::path path, std::string system_error) {
        return {CloudErrorKind::WriteFailed, std::move(system_error), std::move(path)};
    }
};

// "Offline mode is on. Turn it off to use online modlists.", "Couldn't reach the cloud: {}", …
std::string cloud_error_message(const CloudError& error);

// The same text; the form in which commands and the application state pass cloud errors on.
inline std::string cloud_error_text(const CloudError& error) { return cloud_error_message(error); }

}  // namespace tovrin::cloud
