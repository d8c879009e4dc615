// CloudReply, what a database request returns when the server answered at all, and the checks
// every caller runs on it: the status check with the operation's context phrase and the reading
// of the body as JSON. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/cloud/store/cloud_error.h"
#include "core/http/http_error.h"
#include "core/http/http_response.h"
#include "core/json/document.h"
#include "core/json/json.h"
#include "core/result.h"

namespace tovrin::cloud {

struct CloudReply {
    std::uint16_t status = 0;
    std::string body;                 // UTF-8 (ill-formed bytes as U+FFFD); empty when unreadable
    std::optional<std::string> etag;  // none when absent or not tab and visible ASCII only
    std::string uid;                  // this installation's user id as the request knew it
};

// The reply of an HTTP exchange, with the ETag rule and the body read as lossy UTF-8.
CloudReply cloud_reply_from(http::HttpResponse response, std::string uid);

// 2xx passes; 401 and 403 give NotAllowed with `context`; any other status Unexpected with
// "{context}: HTTP {status} {first 200 characters of the body}".
std::optional<CloudError> check_status(const CloudReply& reply, std::string_view context);

// Empty or white-space-only text is null; other text is strict JSON (key order kept), or
// Unexpected with the parser's message.
Result<json::Json, CloudError> parse_reply_json(std::string_view body);
// The same read into a Document, for replies that are only read (not rewritten).
Result<json::Document, CloudError> parse_reply_document(std::string_view body);

// The error of a failed exchange: Unreachable, or Unexpected for a reply over the body cap (the
// cloud answered, with more than the manager takes). Its text names the address without its
// query, so never a token.
CloudError describe_http_error(const http::HttpError& error);

}  // namespace tovrin::cloud
