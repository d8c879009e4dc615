// http_request: one request of any method, with an optional body, whose reply is held in memory
// (capped by the options' max_body_bytes). The body's content type is one of the options'
// headers. Any status is a reply; the caller decides which count as failures.
// Blocking; any thread; no shared state.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/http/http_error.h"
#include "core/http/http_response.h"
#include "core/http/request_options.h"
#include "core/result.h"

namespace tovrin::http {

Result<HttpResponse, HttpError> http_request(std::string_view method, std::string_view address,
                                             const RequestOptions& options,
                                             std::optional<std::string> body = std::nullopt);

}  // namespace tovrin::http
