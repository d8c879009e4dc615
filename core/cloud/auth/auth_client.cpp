/*
 * Gets an ID token for the installation's anonymous account and keeps it fresh. `get_id_token`
 * answers from memory when it can; otherwise it takes the sign-in mutex, loads the saved identity,
 * and then uses a stored token, refreshes it, or signs up when there is no identity. The session
 * and its generation counter are shared between threads under the client's own mutex, while the
 * sign-in mutex lets one caller at a time do network and file work. New tokens go to memory first
 * and then to the session cache file; the identity file is created once and not rewritten here.
 */
#include "core/cloud/auth/auth_client.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "core/cloud/auth/private_file.h"
#include "core/cloud/records/record_time.h"
#include "core/cloud/store/cloud_keys.h"
#include "core/cloud/store/cloud_reply.h"
#include "core/fsutil.h"
#include "core/http/http_status.h"
#include "core/text/timestamp.h"

namespace tovrin::cloud {

namespace {

using json::Json;

constexpr double session_margin_ms = 120000;

double now_ms() { return unix_ms(std::chrono::system_clock::now()); }

// The margin keeps a token from expiring on its way to the server: one that expires at 3600000 ms
// counts as usable only before 3480000 ms.
bool usable(const std::optional<Session>& session, double now) {
    return session && now < session->expiresMs - session_margin_ms;
}

// A POST to a sign-in service; the key rides in the query, which no error text shows.
Result<http::HttpResponse, CloudError> post(const AuthClient& client, const std::string& base,
                                            std::string_view content_type, std::string body) {
    const auto address = base + "?key=" + encode_path_segment(client.config().api_key);
    // This is a copy, so the content type is added for this request alone and not to the client's
    // shared options.
    auto options = client.http().options();
    options.headers.push_back({"Content-Type", std::string(content_type)});
    auto reply = client.http().request("POST", address, options, std::move(body));
    // Only a request without any reply fails here. A reply with an error status is returned as a
    // value, so callers have to check `is_success` themselves.
    if (!reply) return Err{CloudError::sign_in(cloud_error_message(describe_http_error(reply.error())))};
    return std::move(reply).value();
}

// Checks the syntax only: an array or a bare number passes, so callers still test for an object.
Result<Json, CloudError> parse_sign_in_reply(const std::string& body) {
    auto parsed = json::parse_json(body);
    if (!parsed) return Err{CloudError::sign_in(parsed.error().text())};
    return std::move(parsed).value();
}

// Trades the refresh token for a new ID token. It runs with the sign-in mutex held, and its result
// goes to memory and the session cache, leaving the identity file as it was.
Result<Session, CloudError> refresh(AuthClient& client, const StoredIdentity& identity) {
    auto reply = post(client, client.config().token_url, "application/x-www-form-urlencoded",
                      "grant_type=refresh_token&refresh_token=" +
                          encode_path_segment(identity.refreshToken));
    if (!reply) return Err{std::move(reply).error()};
    if (!reply->is_success()) {
        // The text arrives wrapped in parentheses, so the code is searched for inside it rather
        // than compared. This case gets its own error value, so callers can tell it from an
        // ordinary sign-in failure.
        const auto error = reply_error_text(reply->body);
        if (error.find("PROJECT_NUMBER_MISMATCH") != std::string::npos)
            return Err{CloudError::needs_move()};
        return Err{CloudError::sign_in(fmt::format(
            "token refresh returned {} {}", http::status_with_reason(reply->status), error))};
    }
    auto body = parse_sign_in_reply(reply->body);
    if (!body) return Err{std::move(body).error()};
    const auto token = body->find("id_token");
    if (!body->is_object() || token == body->end() || !token->is_string())
        return Err{CloudError::sign_in("no token in the reply")};
    const auto user = body->find("user_id");
    // A reply without `user_id` is accepted; only a different one is refused. The check comes
    // before the session is saved, so another account's token reaches neither memory nor the
    // cache.
    if (user != body->end() && user->is_string() && user->get<std::string>() != identity.userId)
        return Err{CloudError::sign_in("the refreshed account doesn't match the saved identity")};
    // The expiry counts from this machine's clock when the reply is handled: a lifetime of "3600"
    // gives now + 3600000 ms.
    Session session{token->get<std::string>(), identity.userId,
                    now_ms() + read_token_lifetime(*body)};
    save_session_cache(client, session);
    return session;
}

// Declared ahead because `sign_up` needs it when another process has created the identity first.
std::optional<Session> stored_session(AuthClient& client, const StoredIdentity& identity);

// The order matters: the reply is checked in full, then the identity file is created, and only
// then does the session become visible. A failure on the way leaves no session whose refresh token
// was never saved.
Result<Session, CloudError> sign_up(AuthClient& client) {
    auto reply = post(client, client.config().sign_up_url, "application/json",
                      R"({"returnSecureToken":true})");
    if (!reply) return Err{std::move(reply).error()};
    if (!reply->is_success())
        return Err{CloudError::sign_in(fmt::format("anonymous sign-up returned {} {}",
                                                   http::status_with_reason(reply->status),
                                                   reply_error_text(reply->body)))};
    auto body = parse_sign_in_reply(reply->body);
    if (!body) return Err{std::move(body).error()};
    StoredIdentity identity;
    for (const auto& [key, target] :
         {std::pair<const char*, std::string*>{"idToken", &identity.idToken},
          {"refreshToken", &identity.refreshToken}}) {
        const auto it = body->is_object() ? body->find(key) : body->end();
        if (it == body->end() || !it->is_string())
            return Err{CloudError::sign_in(fmt::format("no {} in the reply", key))};
        *target = it->get<std::string>();
    }
    auto local_id = read_local_id(*body);
    if (!local_id) return Err{std::move(local_id).error()};
    identity.userId = std::move(local_id).value();
    // Computed once, so the identity file and the session in memory get their expiry from the same
    // value.
    const double expires = std::floor(now_ms() + read_token_lifetime(*body));
    identity.expiration = expiration_text(expires);

    std::error_code error;
    std::filesystem::create_directories(client.folder(), error);
    if (error) return Err{CloudError::write_failed(client.folder(), error.message())};
    const auto text = identity_file_text(identity);
    // Written whole beside the file and put in place only while none is there: a half-written
    // identity never blocks the cloud, and an existing one is never replaced.
    if (auto e = create_private_file(client.identity_path(), text)) {
        // Another process of this installation signed up at the same time and was first: its
        // identity is the installation's, and the account made here is left unused.
        if (e == std::errc::file_exists) {
            // The winner's token is usually new enough to use directly; otherwise it is refreshed.
            // If its file can't be read, the sign-up fails with the write error below.
            if (auto winner = read_identity_file(client.identity_path())) {
                if (auto session = stored_session(client, *winner)) return *session;
                return refresh(client, *winner);
            }
        }
        return Err{CloudError::write_failed(client.identity_path(), e.message())};
    }
    // An existing backup is never overwritten. A failed backup is ignored because the identity
    // file already holds the account.
    if (const auto& backup = client.backup_path(); backup && !something_exists_at(*backup)) {
        if (!create_private_folder(backup->parent_path())) (void)create_private_file(*backup, text);
    }
    Session session{identity.idToken, identity.userId, expires};
    save_session_cache(client, session);
    return session;
}

// The cached or stored token when it has more than two minutes left; put in memory.
std::optional<Session> stored_session(AuthClient& client, const StoredIdentity& identity) {
    const double now = now_ms();
    std::optional<Session> candidate;
    // The cache is tried before the identity because refreshed tokens are saved only there. Its
    // user id has to match, so a cache left by another account is passed over.
    if (auto bytes = read_file_bytes(client.session_cache_path())) {
        auto cached = parse_session_cache(*bytes);
        if (cached && cached->userId == identity.userId && usable(cached, now))
            candidate = std::move(cached);
    }
    if (!candidate) {
        // An expiration text that can't be parsed yields no candidate, which leads the caller to a
        // refresh.
        if (const auto expires = parse_timestamp_ms(identity.expiration)) {
            Session from_identity{identity.idToken, identity.userId, *expires};
            if (usable(from_identity, now)) candidate = std::move(from_identity);
        }
    }
    if (candidate) client.replace_session(*candidate);
    return candidate;
}

}  // namespace

AuthClient::AuthClient(std::filesystem::path folder,
                       std::optional<std::filesystem::path> backup_path, CloudProjectConfig config,
                       http::HttpClient http, AuthClientOptions options)
    : folder_(std::move(folder)),
      backup_path_(std::move(backup_path)),
      config_(std::move(config)),
      http_(std::move(http)),
      session_cache_name_(std::move(options.session_cache_name)),
      log_(std::move(options.log)) {}

std::optional<Session> AuthClient::session() const {
    std::lock_guard lock(mutex_);
    return session_;
}

// The counter moves under the same lock as the session, so a caller that sees a new generation can
// also see the session that came with it.
void AuthClient::replace_session(Session session) {
    std::lock_guard lock(mutex_);
    session_ = std::move(session);
    ++generation_;
}

// Drops the copy in memory only and leaves the generation alone. The files remain, so the next
// unforced `get_id_token` may bring the same token back from them.
void AuthClient::clear_session() {
    std::lock_guard lock(mutex_);
    session_.reset();
}

std::uint64_t AuthClient::session_generation() const {
    std::lock_guard lock(mutex_);
    return generation_;
}

// The callback can run while the sign-in mutex is held, so it must not ask for a token itself.
void AuthClient::log(AuthLogLevel level, const std::string& text) const {
    if (log_) log_(level, text);
}

Result<http::HttpClient, CloudError> http_client() {
    http::RequestOptions options;
    options.user_agent = "Tovrin/3.0.2";
    options.connect_timeout = std::chrono::seconds(10);
    options.total_timeout = std::chrono::seconds(20);
    options.allow_loopback_http = true;
    auto client = http::HttpClient::create(std::move(options));
    if (!client) return Err{describe_http_error(client.error())};
    return std::move(client).value();
}

Result<std::shared_ptr<AuthClient>, CloudError> new_auth_client(
    std::filesystem::path folder, std::optional<std::filesystem::path> backup_path,
    CloudProjectConfig config, AuthClientOptions options) {
    auto http = http_client();
    if (!http) return Err{std::move(http).error()};
    return std::make_shared<AuthClient>(std::move(folder), std::move(backup_path),
                                        std::move(config), std::move(http).value(),
                                        std::move(options));
}

// Falls back to the backup when the main file gives no identity. The backup is parsed before it is
// copied, so a damaged one is not restored.
std::optional<StoredIdentity> load_identity(const AuthClient& client) {
    if (auto identity = read_identity_file(client.identity_path())) return identity;
    const auto& backup = client.backup_path();
    if (!backup) return std::nullopt;
    auto bytes = read_file_bytes(*backup);
    if (!bytes) return std::nullopt;
    auto identity = parse_identity_text(*bytes);
    if (!identity) return std::nullopt;
    // A main file that exists but can't be read is left in place, and the backup's identity is
    // still returned. A failed restore doesn't matter to this call either.
    if (!something_exists_at(client.identity_path())) {
        std::error_code ignored;
        std::filesystem::create_directories(client.folder(), ignored);
        if (!create_private_file(client.identity_path(), *bytes))
            client.log(AuthLogLevel::Info,
                       "Restored firebase-auth.json from the TOVRIN Backup copy");
    }
    return identity;
}

// Never signs up, but it can restore the identity file from the backup through `load_identity`.
std::optional<std::string> stored_user_id(const AuthClient& client) {
    auto identity = load_identity(client);
    if (!identity) return std::nullopt;
    return std::move(identity->userId);
}

Result<Session, CloudError> get_id_token(AuthClient& client, bool force) {
    if (!force) {
        if (auto session = client.session(); usable(session, now_ms())) return *session;
    }
    // Read before waiting for the mutex. If two callers both see 4 and the first signs in, the
    // counter becomes 5; the second then finds 5 and returns that session without a request of its
    // own, even when forced.
    const auto seen = client.session_generation();
    std::lock_guard sign_in(client.sign_in_mutex());
    if (client.session_generation() != seen) {
        // Another caller signed in while this one waited: its session is the fresh one.
        if (auto session = client.session(); usable(session, now_ms())) return *session;
    }
    const auto identity = load_identity(client);
    if (!identity) return sign_up(client);
    // A forced call skips the stored tokens, since they may include the very one the caller wants
    // replaced.
    if (force) return refresh(client, *identity);
    if (auto session = stored_session(client, *identity)) return *session;
    return refresh(client, *identity);
}

// Memory is updated first, so a failed cache write costs only a warning and this process still has
// the token.
void save_session_cache(AuthClient& client, const Session& session) {
    client.replace_session(session);
    if (auto e = write_private_file(client.session_cache_path(), session_cache_text(session)))
        client.log(AuthLogLevel::Warn, fmt::format("Could not cache the cloud session: {}", e.message()));
}

// Returns milliseconds, one hour when nothing usable is found. The first key present decides: if
// its value is unusable, the other key isn't tried.
double read_token_lifetime(const Json& reply) {
    if (!reply.is_object()) return 3600000;
    for (const char* key : {"expires_in", "expiresIn"}) {
        const auto it = reply.find(key);
        if (it == reply.end()) continue;
        if (it->is_number()) return it->get<double>() * 1000;
        if (it->is_string()) {
            const auto text = it->get<std::string>();
            char* end = nullptr;
            const double seconds = std::strtod(text.c_str(), &end);
            // The whole text has to be a number: "3600" gives 3600000, while "3600s" stops at the
            // "s" and falls back to the hour. strtod also accepts "inf" and "nan", hence the
            // finite check.
            if (!text.empty() && end != nullptr && *end == '\0' && std::isfinite(seconds))
                return seconds * 1000;
        }
        return 3600000;
    }
    return 3600000;
}

std::string reply_error_text(std::string_view body) {
    auto parsed = json::parse_json(body);
    if (!parsed) return {};
    const auto pointer = Json::json_pointer("/error/message");
    // Checked first because indexing a mutable document by pointer would create the missing
    // members.
    if (!parsed->contains(pointer)) return {};
    const auto& message = (*parsed)[pointer];
    if (!message.is_string()) return {};
    return fmt::format("({})", message.get<std::string>());
}

Result<std::string, CloudError> read_local_id(const Json& reply) {
    const auto it = reply.is_object() ? reply.find("localId") : reply.end();
    if (it == reply.end() || !it->is_string())
        return Err{CloudError::sign_in("no localId in the reply")};
    return it->get<std::string>();
}

// Tells whether the saved identity's token has the previous project as its audience. Only the main
// identity file is consulted, not the backup, and a missing identity or unreadable audience gives
// false.
bool read_token_claims(const std::filesystem::path& folder, std::string_view previous_project_id) {
    if (previous_project_id.empty()) return false;
    const auto identity = read_identity_file(folder / identity_file_name);
    if (!identity) return false;
    const auto audience = token_audience(identity->idToken);
    return audience && *audience == previous_project_id;
}

}  // namespace tovrin::cloud
