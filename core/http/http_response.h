// HttpResponse: the final reply of a request held in memory — status, headers and body.
// Plain value; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/http/request_options.h"

namespace tovrin::http {

struct HttpResponse {
    long status = 0;
    std::vector<HttpHeader> headers;  // of the final reply only, in the order received
    std::string body;

    bool is_success() const { return status >= 200 && status <= 299; }
    bool is_error_status() const { return status >= 400 && status <= 599; }
    // The first header with this name, compared without letter case.
    std::optional<std::string_view> header(std::string_view name) const;
};

}  // namespace tovrin::http
