#include "core/http/http_error.h"

#include <fmt/format.h>

namespace tovrin::http {

namespace {

std::string_view reason_phrase(long status) {
    switch (status) {
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 408:
            return "Request Timeout";
        case 410:
            return "Gone";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return {};
    }
}

}  // namespace

HttpError status_error(long status, std::string_view shown_address) {
    const auto reason = reason_phrase(status);
    std::string code =
        reason.empty() ? fmt::format("{}", status) : fmt::format("{} {}", status, reason);
    return HttpError{HttpErrorKind::Status,
                     fmt::format("HTTP status {} for {}", code, shown_address), status};
}

}  // namespace tovrin::http
