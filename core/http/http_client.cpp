/*
 * A thin front over the transfer functions that carries one set of default options. A client is
 * obtained through create; its calls then pass either those defaults or the caller's own options
 * on, and hand the result back unchanged.
 */
#include "core/http/http_client.h"

#include "core/http/transfer.h"

namespace tovrin::http {

Result<HttpClient, HttpError> HttpClient::create(RequestOptions defaults) {
    // Both checks run before a client is built, so the caller gets the first error or a client
    // whose defaults passed.
    if (auto e = http_library_error()) return Err{std::move(*e)};
    if (auto e = check_request_options(defaults)) return Err{std::move(*e)};
    return HttpClient(std::move(defaults));
}

Result<HttpResponse, HttpError> HttpClient::get(std::string_view address) const {
    return http_get(address, options_);
}

Result<HttpResponse, HttpError> HttpClient::request(std::string_view method,
                                                    std::string_view address,
                                                    const RequestOptions& options,
                                                    std::optional<std::string> body) const {
    return http_request(method, address, options, std::move(body));
}

Result<HttpResponse, HttpError> HttpClient::get(std::string_view address,
                                                const RequestOptions& options) const {
    // These options replace options_ for this call and nothing is merged, so a default that should
    // still apply must be set here too.
    return http_get(address, options);
}

Result<DownloadResult, HttpError> HttpClient::download(std::string_view address,
                                                       const std::filesystem::path& file,
                                                       const DownloadControl& control) const {
    return http_download(address, file, options_, control);
}

}  // namespace tovrin::http
