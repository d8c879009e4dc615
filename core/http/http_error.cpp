/*
 * Builds the Status error, keeping the numeric status in it beside the text so callers can test it
 * without parsing.
 */
#include "core/http/http_error.h"

#include <fmt/format.h>

#include "core/http/http_status.h"

namespace tovrin::http {


HttpError status_error(long status, std::string_view shown_address) {
    const std::string code = status_with_reason(status);
    return HttpError{HttpErrorKind::Status,
                     fmt::format("HTTP status {} for {}", code, shown_address), status};
}

}  // namespace tovrin::http
