// CloudStore: the database client of one command, built after the command got its sign-in client
// and dropped when the command ends. Public paths are read without sign-in (conditional_get);
// private reads and every write carry the session's token (authed_request), which is renewed once
// when the database refuses it.
//
// Threads: any; a store belongs to one command, and the only state it shares is the AuthClient's
// session. Requests block for at most the HTTP client's time-outs.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cloud/auth/auth_client.h"
#include "core/cloud/cloud_project_config.h"
#include "core/cloud/store/cloud_error.h"
#include "core/cloud/store/cloud_reply.h"
#include "core/http/http_client.h"
#include "core/result.h"

namespace tovrin::cloud {

struct CloudStore {
    CloudProjectConfig config;
    std::filesystem::path cache_folder;  // the manager folder's "Temp Cache"/"Firebase Cache"
    std::shared_ptr<AuthClient> auth;
    http::HttpClient http;
};

using Segments = std::vector<std::string>;

Result<CloudStore, CloudError> new_cloud_store(std::shared_ptr<AuthClient> auth,
                                               CloudProjectConfig config,
                                               std::filesystem::path cache_folder);

// An unauthenticated GET of a public path with "X-Firebase-ETag: true" and, given a cached ETag,
// "If-None-Match". The reply's uid is the stored identity's user id (empty without one).
Result<CloudReply, CloudError> conditional_get(const CloudStore& store, const Segments& segments,
                                               std::optional<std::string> cached_etag);

// An unauthenticated GET of a public path with a query of the database's REST interface
// (`orderBy`, `limitToFirst`, `shallow`, …; already encoded), without ETag, whose body may hold
// at most `max_body_bytes` (a longer one is an Unexpected error saying so).
Result<CloudReply, CloudError> query_get(const CloudStore& store, const Segments& segments,
                                         std::string_view query, std::size_t max_body_bytes);

// A request with the session's token as "auth=". A body is sent as application/json; only a GET
// asks for an ETag. A 401 or 403 clears the session, deletes the session cache and sends the
// request once more with a forced refresh; the second reply is returned whatever it is.
Result<CloudReply, CloudError> authed_request(const CloudStore& store, std::string_view method,
                                              const Segments& segments,
                                              std::optional<std::string> extra_query = std::nullopt,
                                              std::optional<std::string> body = std::nullopt,
                                              std::optional<std::string> etag = std::nullopt);

}  // namespace tovrin::cloud
