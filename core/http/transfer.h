// The one libcurl exchange under every request: a GET (or another method with an optional body)
// on an easy handle of its own, redirects followed by hand so that each hop passes the address
// policy, the reply body handed to a sink.
//
// Each call builds and frees its own easy handle, so calls are independent and may run on any
// thread at once; nothing is kept between calls. The sink and the cancel flag are only used during
// the call, from the calling thread. Failures come back as HttpError values.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/http/http_error.h"
#include "core/http/request_options.h"
#include "core/result.h"

namespace tovrin::http {

// Receives the body of the final reply. Bodies of followed redirects and of interim replies never
// reach it.
class BodySink {
public:
    virtual ~BodySink() = default;
    // The final reply's headers are in: its status and the Content-Length it declares, if any.
    virtual std::optional<HttpError> begin(long status, std::optional<std::uint64_t> length) = 0;
    // The next piece of the body; an error ends the exchange with that error.
    virtual std::optional<HttpError> accept(std::string_view piece) = 0;
};

struct TransferReply {
    long status = 0;
    std::vector<HttpHeader> headers;
};

// What a request sends besides its headers: the method (an HTTP token such as "GET", "PUT",
// "PATCH", "DELETE" or "POST") and the body, when it carries one. The body's content type is a
// header of the request options. Every hop of a followed redirect repeats the method and body.
struct RequestPayload {
    std::string method = "GET";
    std::optional<std::string> body;
};

// Nothing when the library is ready for requests (checked once per process), else a Setup error.
std::optional<HttpError> http_library_error();

// Nothing when the options can be sent as they are (no line breaks in the user agent or headers,
// header names without separators), else a Setup error.
std::optional<HttpError> check_request_options(const RequestOptions& options);

// Sends `payload` (a GET by default) to `address`. `cancel` may be null; raising it ends the
// exchange with a Cancelled error. A method that is not an HTTP token is a Setup error.
Result<TransferReply, HttpError> run_transfer(std::string_view address,
                                              const RequestOptions& options, BodySink& sink,
                                              const std::atomic<bool>* cancel,
                                              const RequestPayload& payload = {});

}  // namespace tovrin::http
