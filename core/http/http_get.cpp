/*
 * Collects a reply body in memory under a size cap. http_get is http_request with a fixed method
 * and no body; http_request lets run_transfer fill a MemorySink and then moves the collected body
 * into the response.
 */
#include "core/http/http_get.h"
#include "core/http/http_request.h"

#include <fmt/format.h>

#include "core/http/transfer.h"

namespace tovrin::http {

namespace {

class MemorySink final : public BodySink {
public:
    explicit MemorySink(std::size_t limit) : limit_(limit) {}

    std::optional<HttpError> begin(long, std::optional<std::uint64_t> length) override {
        // Rejects a declared length over the cap before any of the body is stored, which also
        // bounds the reserve below; a length equal to the cap passes.
        if (length && *length > limit_) return too_large();
        if (length) body_.reserve(static_cast<std::size_t>(*length));
        return std::nullopt;
    }

    std::optional<HttpError> accept(std::string_view piece) override {
        // The subtraction cannot wrap, as body_ never grows past limit_. With a limit of 100 and
        // 90 bytes held, 10 more fit and 11 fail.
        if (piece.size() > limit_ - body_.size()) return too_large();
        body_.append(piece);
        return std::nullopt;
    }

    std::string take() { return std::move(body_); }

private:
    HttpError too_large() const {
        return HttpError{HttpErrorKind::TooLarge,
                         fmt::format("the reply is larger than the allowed {} bytes", limit_)};
    }

    std::size_t limit_;
    std::string body_;
};

}  // namespace

Result<HttpResponse, HttpError> http_get(std::string_view address, const RequestOptions& options) {
    return http_request("GET", address, options);
}

Result<HttpResponse, HttpError> http_request(std::string_view method, std::string_view address,
                                             const RequestOptions& options,
                                             std::optional<std::string> body) {
    MemorySink sink(options.max_body_bytes);
    // Owns the method and body for the whole call, since the transfer gives curl pointers into
    // them.
    RequestPayload payload{std::string(method), std::move(body)};
    auto reply = run_transfer(address, options, sink, nullptr, payload);
    if (!reply) return Err{std::move(reply).error()};
    return HttpResponse{reply->status, std::move(reply->headers), sink.take()};
}

}  // namespace tovrin::http
