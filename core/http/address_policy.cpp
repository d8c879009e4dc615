/*
 * Decides whether a request or a redirect may go to an address, and shortens addresses for
 * messages. Both checks parse the text with curl, reject what is not http or https with a host,
 * and then apply the rule for plain http. They judge the parts curl extracts, so a user name or
 * path that looks like a host has no influence.
 */
#include "core/http/address_policy.h"

#include <memory>

#include <curl/curl.h>
#include <fmt/format.h>

namespace tovrin::http {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// Owns a string allocated by curl_url_get, which must be released with curl_free, on the early
// return in part too.
struct CurlText {
    char* text = nullptr;
    ~CurlText() { curl_free(text); }
};

// The parsed address, or null when curl does not read it as an absolute URL with a known scheme.
UrlHandle parse(std::string_view address) {
    UrlHandle url(curl_url());
    if (!url) return nullptr;
    // curl needs a null-terminated string, which a string_view does not promise.
    const std::string text(address);
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return nullptr;
    return url;
}

std::string part(CURLU* url, CURLUPart which) {
    CurlText value;
    // A missing part and a failed query both give an empty string, so callers test for empty.
    if (curl_url_get(url, which, &value.text, 0) != CURLUE_OK || value.text == nullptr) return {};
    return value.text;
}

// Whether the scheme and host of a parsed address pass the rule.
bool allowed(CURLU* url, bool allow_loopback_http) {
    const auto scheme = part(url, CURLUPART_SCHEME);
    if (scheme == "https") return true;
    return scheme == "http" && allow_loopback_http && is_loopback_host(part(url, CURLUPART_HOST));
}

bool is_web_address(CURLU* url) {
    const auto scheme = part(url, CURLUPART_SCHEME);
    return (scheme == "http" || scheme == "https") && !part(url, CURLUPART_HOST).empty();
}

}  // namespace

bool is_loopback_host(std::string_view host) {
    return host == "localhost" || host == "127.0.0.1" || host == "::1" || host == "[::1]";
}

std::optional<HttpError> check_address(std::string_view address, bool allow_loopback_http) {
    const auto url = parse(address);
    if (!url || !is_web_address(url.get()))
        return HttpError{HttpErrorKind::InvalidAddress, "not a valid http(s) address"};
    if (!allowed(url.get(), allow_loopback_http))
        return HttpError{
            HttpErrorKind::RefusedAddress,
            fmt::format("refused an insecure (http) address: {}", shown_address(address))};
    return std::nullopt;
}

std::optional<HttpError> check_redirect(std::string_view target, int visited, int max_addresses,
                                        bool allow_loopback_http) {
    // With max_addresses 5, a redirect after 4 addresses is still judged; one after 5 is refused
    // whatever its target.
    if (visited >= max_addresses)
        return HttpError{HttpErrorKind::RefusedAddress, "too many redirects"};
    const auto url = parse(target);
    if (!url || !is_web_address(url.get()))
        return HttpError{HttpErrorKind::InvalidAddress, "redirect to an address that is not valid"};
    if (!allowed(url.get(), allow_loopback_http))
        return HttpError{HttpErrorKind::RefusedAddress,
                         "refused a redirect to an insecure (http) address"};
    return std::nullopt;
}

std::string shown_address(std::string_view address) {
    const auto url = parse(address);
    if (!url) return "(invalid address)";
    std::string shown = part(url.get(), CURLUPART_SCHEME) + "://" + part(url.get(), CURLUPART_HOST);
    if (const auto port = part(url.get(), CURLUPART_PORT); !port.empty()) shown += ":" + port;
    shown += part(url.get(), CURLUPART_PATH);
    return shown;
}

}  // namespace tovrin::http
