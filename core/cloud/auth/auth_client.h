// AuthClient: the sign-in client of one manager folder's anonymous cloud account, shared by every
// command through the application state (and built on its own by the identity move). It holds the
// identity folder, the project's configuration, the backup copy's path, its HTTP client, the
// session cache's file name and the current Session.
//
// get_id_token hands every authenticated request a usable token: the session in memory, else the
// session cache or the identity's own token while they have more than two minutes left, else a
// token refresh, or a sign-up when there is no identity at all.
//
// Threads: any. The session sits behind its own mutex, held only to copy it in or out, never
// across a request. Sign-up and refresh of one client run one at a time: a caller that waited for
// another's sign-in takes the session that one made instead of asking again, so two first calls
// can't make two accounts (and fail one). Secrets (tokens, the API key) are never logged and never
// part of an error text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/cloud/auth/identity_file.h"
#include "core/cloud/cloud_project_config.h"
#include "core/cloud/store/cloud_error.h"
#include "core/http/http_client.h"
#include "core/json/json.h"
#include "core/result.h"

namespace tovrin::cloud {

inline constexpr std::string_view auth_log_target = "tovrin_core::cloud::auth";

enum class AuthLogLevel { Info, Warn };
// Where the client's few log lines go (the application's log, target auth_log_target).
using AuthLog = std::function<void(AuthLogLevel level, const std::string& text)>;

struct AuthClientOptions {
    std::string session_cache_name = std::string(session_cache_file_name);
    AuthLog log;  // may be empty: lines are dropped
};

class AuthClient {
public:
    AuthClient(std::filesystem::path folder, std::optional<std::filesystem::path> backup_path,
               CloudProjectConfig config, http::HttpClient http, AuthClientOptions options);
    AuthClient(const AuthClient&) = delete;
    AuthClient& operator=(const AuthClient&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    const std::optional<std::filesystem::path>& backup_path() const { return backup_path_; }
    const CloudProjectConfig& config() const { return config_; }
    const http::HttpClient& http() const { return http_; }
    std::filesystem::path identity_path() const { return folder_ / identity_file_name; }
    std::filesystem::path session_cache_path() const { return folder_ / session_cache_name_; }

    std::optional<Session> session() const;
    void replace_session(Session session);
    void clear_session();
    // Counts replace_session calls; a waiting sign-in compares it to see that another ran.
    std::uint64_t session_generation() const;
    std::mutex& sign_in_mutex() { return sign_in_mutex_; }
    void log(AuthLogLevel level, const std::string& text) const;

private:
    const std::filesystem::path folder_;
    const std::optional<std::filesystem::path> backup_path_;
    const CloudProjectConfig config_;
    const http::HttpClient http_;
    const std::string session_cache_name_;
    const AuthLog log_;
    mutable std::mutex mutex_;
    std::optional<Session> session_;
    std::uint64_t generation_ = 0;
    std::mutex sign_in_mutex_;
};

// The HTTP client of every cloud client: user agent "Tovrin/3.0.2", 10 s to connect, 20 s for a
// whole request, plain http only to a loopback host. Unreachable when it can't be built.
Result<http::HttpClient, CloudError> http_client();

// A client with no session; no request is made.
Result<std::shared_ptr<AuthClient>, CloudError> new_auth_client(
    std::filesystem::path folder, std::optional<std::filesystem::path> backup_path,
    CloudProjectConfig config, AuthClientOptions options = {});

// The identity file's identity; when it is missing and the backup copy holds one, the file is
// restored from the copy first (logged at info level). An unusable existing file stays.
std::optional<StoredIdentity> load_identity(const AuthClient& client);
std::optional<std::string> stored_user_id(const AuthClient& client);

// A usable session, signing up or refreshing as needed. `force` (the retry after a refusal)
// always refreshes an existing identity. Errors: SignIn, NeedsMove, WriteFailed.
Result<Session, CloudError> get_id_token(AuthClient& client, bool force);

// Keeps `session` in memory and rewrites the session cache (a failure is logged and ignored).
void save_session_cache(AuthClient& client, const Session& session);

// Reply fields of the sign-in services.
double read_token_lifetime(const json::Json& reply);  // milliseconds; an hour by default
std::string reply_error_text(std::string_view body);   // "(MESSAGE)" or empty
Result<std::string, CloudError> read_local_id(const json::Json& reply);

// Whether the identity file in `folder` (never the backup) holds a token of the project
// `previous_project_id`. False for an empty id.
bool read_token_claims(const std::filesystem::path& folder, std::string_view previous_project_id);

}  // namespace tovrin::cloud
