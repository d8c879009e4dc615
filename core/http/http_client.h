// HttpClient: a set of default request options that has been checked against the HTTP library,
// with the requests that use them.
//
// Building one checks once per process that the library starts and has TLS, and that the options
// can be sent; it opens no connection. A client holds no connection or handle: each request runs
// on an easy handle of its own, so one client may be used from several threads at once.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/http/http_download.h"
#include "core/http/http_error.h"
#include "core/http/http_get.h"
#include "core/http/http_request.h"
#include "core/http/http_response.h"
#include "core/http/request_options.h"
#include "core/result.h"

namespace tovrin::http {

class HttpClient {
public:
    // The client, or a Setup error whose text describes why it cannot be built.
    static Result<HttpClient, HttpError> create(RequestOptions defaults);

    const RequestOptions& options() const { return options_; }

    // A GET with the client's options, or with `options` (normally an adjusted copy of them).
    Result<HttpResponse, HttpError> get(std::string_view address) const;
    Result<HttpResponse, HttpError> get(std::string_view address,
                                        const RequestOptions& options) const;

    // A request of any method, with an optional body, with `options` (normally an adjusted copy
    // of the client's options that adds the body's Content-Type).
    Result<HttpResponse, HttpError> request(std::string_view method, std::string_view address,
                                            const RequestOptions& options,
                                            std::optional<std::string> body = std::nullopt) const;

    // A streamed download with the client's options.
    Result<DownloadResult, HttpError> download(std::string_view address,
                                               const std::filesystem::path& file,
                                               const DownloadControl& control = {}) const;

private:
    explicit HttpClient(RequestOptions options) : options_(std::move(options)) {}

    RequestOptions options_;
};

}  // namespace tovrin::http
