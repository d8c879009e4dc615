/*
 * Turns what the HTTP client gives into the store's own replies and errors. cloud_reply_from
 * normalises a response, check_status then judges its status, and the two parse functions read the
 * body, so a caller checks the status before parsing. Failed exchanges have no reply and go
 * through describe_http_error instead.
 */
#include "core/cloud/store/cloud_reply.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/text/utf8.h"
#include "core/text/white_space.h"

namespace tovrin::cloud {

namespace {

// An empty value passes. A value with other bytes is dropped, so it can't come back later as an
// If-None-Match header.
bool is_header_text(std::string_view value) {
    return std::all_of(value.begin(), value.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u == '\t' || (u >= 32 && u <= 126);
    });
}

}  // namespace

CloudReply cloud_reply_from(http::HttpResponse response, std::string uid) {
    CloudReply reply;
    reply.status = static_cast<std::uint16_t>(response.status);
    if (const auto etag = response.header("ETag"); etag && is_header_text(*etag))
        reply.etag = std::string(*etag);
    // Moved when it is well-formed, as it nearly always is: a listing's body is megabytes long.
    reply.body =
        is_valid_utf8(response.body) ? std::move(response.body) : valid_utf8(response.body);
    reply.uid = std::move(uid);
    return reply;
}

std::optional<CloudError> check_status(const CloudReply& reply, std::string_view context) {
    // A 304 is outside this range too, so a caller that sent a cached ETag has to handle it before
    // this check.
    if (reply.status >= 200 && reply.status <= 299) return std::nullopt;
    if (reply.status == 401 || reply.status == 403)
        return CloudError::not_allowed(std::string(context));
    return CloudError::unexpected(
        fmt::format("{}: HTTP {} {}", context, reply.status, take_chars(reply.body, 200)));
}

Result<json::Json, CloudError> parse_reply_json(std::string_view body) {
    if (is_blank(body)) return json::Json(nullptr);
    auto parsed = json::parse_json(body);
    if (!parsed) return Err{CloudError::unexpected(parsed.error().text())};
    return std::move(parsed).value();
}

Result<json::Document, CloudError> parse_reply_document(std::string_view body) {
    // Blank text is swapped for "null", so both parse functions read an empty body as JSON null.
    auto parsed = json::Document::parse(is_blank(body) ? std::string_view("null") : body);
    if (!parsed) return Err{CloudError::unexpected(parsed.error().text())};
    return std::move(parsed).value();
}

CloudError describe_http_error(const http::HttpError& error) {
    // read_in_pages takes Unexpected as the sign to ask for a smaller page, so this kind must stay
    // distinct from Unreachable.
    if (error.kind == http::HttpErrorKind::TooLarge) return CloudError::unexpected(error.text);
    return CloudError::unreachable(error.text);
}

}  // namespace tovrin::cloud
