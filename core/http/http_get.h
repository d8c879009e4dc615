// http_get: one GET whose reply body is held in memory, capped by the options' max_body_bytes.
//
// Any status is a reply here; the caller decides which statuses count as failures (see
// HttpResponse::is_success and status_error). Blocking; any thread; no shared state.
#pragma once

#include <string_view>

#include "core/http/http_error.h"
#include "core/http/http_response.h"
#include "core/http/request_options.h"
#include "core/result.h"

namespace tovrin::http {

Result<HttpResponse, HttpError> http_get(std::string_view address, const RequestOptions& options);

}  // namespace tovrin::http
