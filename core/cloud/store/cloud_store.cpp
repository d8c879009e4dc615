/*
 * Sends the database requests of a command and hands back their replies. Each request function
 * first makes sure that a database is configured, builds its address with db_url, goes through
 * send and wraps the response with cloud_reply_from. The two public reads send no token, while
 * authed_request gets one from the shared AuthClient and may go round twice. HTTP statuses such as
 * 404 come back as replies, not errors, so judging them is left to the caller.
 */
#include "core/cloud/store/cloud_store.h"

#include <system_error>

#include "core/cloud/store/cloud_keys.h"

namespace tovrin::cloud {

namespace {

// A build made without a community store says so in the player's words, rather than as a
// failure to reach an address that doesn't exist.
std::optional<CloudError> missing_database(const CloudStore& store) {
    if (!store.config.database_url.empty()) return std::nullopt;
    return CloudError::message("The community store isn't set up in this build of Tovrin.");
}

Result<http::HttpResponse, CloudError> send(const CloudStore& store, std::string_view method,
                                            const std::string& url,
                                            const std::vector<http::HttpHeader>& headers,
                                            const std::optional<std::string>& body,
                                            std::optional<std::size_t> max_body_bytes = std::nullopt) {
    // Works on a copy of the client's options, so the body cap and the added headers apply to this
    // request alone. Without a cap of its own, a request keeps the client's.
    auto options = store.http.options();
    if (max_body_bytes) options.max_body_bytes = *max_body_bytes;
    options.headers.insert(options.headers.end(), headers.begin(), headers.end());
    auto response = store.http.request(method, url, options, body);
    if (!response) return Err{describe_http_error(response.error())};
    return std::move(response).value();
}

}  // namespace

Result<CloudStore, CloudError> new_cloud_store(std::shared_ptr<AuthClient> auth,
                                               CloudProjectConfig config,
                                               std::filesystem::path cache_folder) {
    auto http = http_client();
    if (!http) return Err{std::move(http).error()};
    // The values follow the order in which CloudStore declares its fields; reordering the fields
    // means reordering them here.
    return CloudStore{std::move(config), std::move(cache_folder), std::move(auth),
                      std::move(http).value()};
}

Result<CloudReply, CloudError> conditional_get(const CloudStore& store, const Segments& segments,
                                               std::optional<std::string> cached_etag) {
    if (auto e = missing_database(store)) return Err{std::move(*e)};
    std::vector<http::HttpHeader> headers{{"X-Firebase-ETag", "true"}};
    // When the path hasn't changed since that ETag, the answer is a 304 without a body, and the
    // caller goes on with its cached copy.
    if (cached_etag) headers.push_back({"If-None-Match", *cached_etag});
    auto response = send(store, "GET", db_url(store.config.database_url, segments), headers,
                         std::nullopt);
    if (!response) return Err{std::move(response).error()};
    return cloud_reply_from(std::move(*response),
                            store.auth ? stored_user_id(*store.auth).value_or("") : "");
}

Result<CloudReply, CloudError> query_get(const CloudStore& store, const Segments& segments,
                                         std::string_view query, std::size_t max_body_bytes) {
    if (auto e = missing_database(store)) return Err{std::move(*e)};
    // The nullopt stands for the token: this read is made without sign-in.
    auto response = send(store, "GET", db_url(store.config.database_url, segments, std::nullopt, query),
                         {}, std::nullopt, max_body_bytes);
    if (!response) return Err{std::move(response).error()};
    return cloud_reply_from(std::move(*response),
                            store.auth ? stored_user_id(*store.auth).value_or("") : "");
}

// Needs store.auth to be set, unlike the public reads. The loop runs at most twice: `retried`
// starts false, is set by the first refusal and bars a second retry.
Result<CloudReply, CloudError> authed_request(const CloudStore& store, std::string_view method,
                                              const Segments& segments,
                                              std::optional<std::string> extra_query,
                                              std::optional<std::string> body,
                                              std::optional<std::string> etag) {
    if (auto e = missing_database(store)) return Err{std::move(*e)};
    std::vector<http::HttpHeader> headers;
    if (body) headers.push_back({"Content-Type", "application/json"});
    if (method == "GET") {
        headers.push_back({"X-Firebase-ETag", "true"});
        if (etag) headers.push_back({"If-None-Match", *etag});
    }
    bool retried = false;
    for (;;) {
        // `retried` doubles as the flag that forces a refresh: false on the first pass, true on
        // the second.
        auto session = get_id_token(*store.auth, retried);
        if (!session) return Err{std::move(session).error()};
        // Built inside the loop because the token is part of the address; built before it, the
        // retry would send the refused token again.
        const auto url = db_url(store.config.database_url, segments, session->idToken,
                                extra_query ? std::optional<std::string_view>(*extra_query)
                                            : std::nullopt);
        auto response = send(store, method, url, headers, body);
        if (!response) return Err{std::move(response).error()};
        // A refusal on the second pass skips this block and is returned as a normal reply, which
        // check_status turns into NotAllowed.
        if ((response->status == 401 || response->status == 403) && !retried) {
            store.auth->clear_session();
            std::error_code ignored;
            // Both the session in memory and its file go, so the refused token isn't picked up
            // again from either. The error_code overload keeps a file that can't be deleted from
            // throwing and stopping the retry.
            std::filesystem::remove(store.auth->session_cache_path(), ignored);
            retried = true;
            continue;
        }
        // The user id comes from the session that sent this very request, so it matches the token
        // used.
        return cloud_reply_from(std::move(*response), session->userId);
    }
}

}  // namespace tovrin::cloud
