/*
 * Runs one HTTP request on a libcurl easy handle and passes the final reply to a BodySink.
 * run_transfer validates its input, sets the options shared by the whole redirect chain once, then
 * performs one hop per loop round; redirects are followed here rather than by curl, so that
 * check_redirect sees each target. During a hop curl calls on_header, on_body and on_progress on
 * the calling thread. They share one Hop, and an error stored there stops the transfer and takes
 * precedence over curl's own result code.
 */
#include "core/http/transfer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include <curl/curl.h>
#include <fmt/format.h>

#include "core/http/address_policy.h"

namespace tovrin::http {

namespace {

using Clock = std::chrono::steady_clock;

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// Other 3xx statuses, such as 304, count as the final reply and reach the sink.
bool is_followed_redirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Strips the line ending and outer blanks; a bare "\r\n" becomes empty, which on_header takes as
// the end of the head.
std::string_view trim_line(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' ||
                             text.back() == '\t'))
        text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    return text;
}

// What one hop (one request of a redirect chain) has seen so far; the callbacks fill it.
struct Hop {
    BodySink* sink = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    bool follow_redirects = true;
    std::optional<std::chrono::milliseconds> read_timeout;
    // Borrows run_transfer's current address, so start must be called again whenever that string
    // changes.
    std::string_view address;     // this hop's address, for the time-out's message
    Clock::time_point last_data;  // when this hop started or last received something
    long status = 0;
    std::vector<HttpHeader> headers;
    bool redirecting = false;  // this hop's body is a redirect's and is thrown away
    // Set by a callback to end the request. start does not clear it, because run_transfer returns
    // as soon as it finds one.
    std::optional<HttpError> error;

    bool cancelled() const { return cancel != nullptr && cancel->load(); }

    // Resets what belongs to a single hop and restarts the idle clock; the sink, the cancel flag
    // and the limits stay for the whole chain.
    void start(std::string_view hop_address) {
        address = hop_address;
        status = 0;
        headers.clear();
        redirecting = false;
        last_data = Clock::now();
    }

    // A Timeout error once the server has sent nothing for longer than the read time-out.
    void check_idle() {
        // An error already stored is kept, so a late idle check cannot replace the real cause. The
        // limit itself still passes; only a longer silence fails. A limit of 1500 ms is shown as
        // 1.5 seconds.
        if (!read_timeout || error || Clock::now() - last_data <= *read_timeout) return;
        error = HttpError{HttpErrorKind::Timeout,
                          fmt::format("request to {} timed out: nothing arrived for {:g} seconds",
                                      shown_address(address),
                                      static_cast<double>(read_timeout->count()) / 1000.0)};
    }

    std::optional<std::string_view> header(std::string_view name) const {
        for (const auto& h : headers)
            if (equal_ignoring_case(h.name, name)) return std::string_view(h.value);
        return std::nullopt;
    }

    // Each status line starts a new head, so headers of an interim reply such as 103 do not mix
    // with the final ones. In "HTTP/1.1 404 Not Found" the first space is at index 8, the three
    // characters after it are "404", and value goes 4, 40, 404. A non-digit leaves the status at
    // 0.
    void status_line(std::string_view line) {
        headers.clear();
        status = 0;
        const auto space = line.find(' ');
        if (space == std::string_view::npos) return;
        const auto code = line.substr(space + 1, 3);
        long value = 0;
        for (char c : code) {
            if (c < '0' || c > '9') return;
            value = value * 10 + (c - '0');
        }
        status = value;
    }

    void headers_done() {
        if (status >= 100 && status <= 199) return;  // interim reply; the real one follows
        // A redirect status without a Location header cannot be followed, so it is handled as a
        // final reply.
        redirecting = follow_redirects && is_followed_redirect(status) && header("Location");
        // The sink is not told about a followed redirect, so a download opens no file for it.
        if (redirecting) return;
        std::optional<std::uint64_t> length;
        if (const auto value = header("Content-Length")) {
            char* end = nullptr;
            const std::string text(*value);
            const unsigned long long parsed = std::strtoull(text.c_str(), &end, 10);
            // The length counts only if the whole text was parsed: "1234" gives 1234, while "12,
            // 12" stops at the comma and leaves it unknown. The empty check matters because
            // strtoull on an empty string also ends at the terminator and would pass as 0.
            if (!text.empty() && end != nullptr && *end == '\0') length = parsed;
        }
        // Called before any body piece; an error from the sink makes on_header stop the transfer.
        error = sink->begin(status, length);
    }
};

// curl passes one header line per call, without a terminating zero. Returning a count other than
// the one given makes curl abort, which is how a stored error ends the hop.
size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto& hop = *static_cast<Hop*>(user);
    hop.last_data = Clock::now();
    const std::string_view raw(data, size * count);
    const auto line = trim_line(raw);
    if (raw.rfind("HTTP/", 0) == 0) {
        hop.status_line(line);
    } else if (line.empty()) {
        hop.headers_done();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
        // Splits at the first colon only, so a Location value keeps the colons of its address.
        hop.headers.push_back({std::string(trim_line(line.substr(0, colon))),
                               std::string(trim_line(line.substr(colon + 1)))});
    }
    return hop.error ? 0 : size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto& hop = *static_cast<Hop*>(user);
    hop.last_data = Clock::now();
    // Tested before the redirect case, so a cancel also stops a redirect body that is being thrown
    // away.
    if (hop.cancelled())
        hop.error = HttpError{HttpErrorKind::Cancelled, "the request was cancelled"};
    if (hop.error) return 0;
    // Claims the bytes as consumed without passing them on; curl would treat a smaller count as a
    // write failure.
    if (hop.redirecting) return size * count;
    hop.error = hop.sink->accept(std::string_view(data, size * count));
    return hop.error ? 0 : size * count;
}

// libcurl calls this about once a second even while nothing arrives, which is what lets the
// read time-out measure the time since the last data (its own low-speed limit measures an average
// rate instead, and fails a slow but steady drip).
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& hop = *static_cast<Hop*>(user);
    // Runs before the return value is computed, so a time-out found now aborts in this same call.
    // curl then reports an aborted callback, but run_transfer reads hop.error first and returns
    // the Timeout.
    hop.check_idle();
    return hop.cancelled() || hop.error ? 1 : 0;
}

HttpError curl_failure(CURLcode code, const char* detail_buffer, std::string_view address) {
    // curl does not fill the buffer for every failure, so an empty one falls back to the generic
    // text for the code.
    const std::string detail = detail_buffer[0] != '\0' ? detail_buffer : curl_easy_strerror(code);
    const auto shown = shown_address(address);
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return {HttpErrorKind::Timeout,
                    fmt::format("request to {} timed out: {}", shown, detail)};
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
            return {HttpErrorKind::Connect,
                    fmt::format("could not connect to {}: {}", shown, detail)};
        // on_progress also aborts for a stored error, but run_transfer has returned that one
        // already, so only a raised cancel flag leads here.
        case CURLE_ABORTED_BY_CALLBACK:
            return {HttpErrorKind::Cancelled, "the request was cancelled"};
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return {HttpErrorKind::InvalidAddress, fmt::format("not a valid address: {}", detail)};
        case CURLE_OUT_OF_MEMORY:
        case CURLE_FAILED_INIT:
        case CURLE_BAD_FUNCTION_ARGUMENT:
        case CURLE_UNKNOWN_OPTION:
            return {HttpErrorKind::Setup, fmt::format("the HTTP library failed: {}", detail)};
        default:
            return {HttpErrorKind::Transfer,
                    fmt::format("the exchange with {} failed: {}", shown, detail)};
    }
}

// Accepts printable ASCII except separators: "X-Trace" passes, while "X Trace" and "X:Trace" fail.
// The unsigned cast puts bytes from 0x80 up above the range instead of making them negative.
bool is_token_char(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7F) return false;
    return std::string_view("()<>@,;:\\\"/[]?={}").find(c) == std::string_view::npos;
}

bool is_clean_value(std::string_view value) {
    // The explicit length 3 keeps the zero byte in the search set; without it the view would end
    // before that byte.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The options that stay the same for every hop of a request.
bool set_method(CURL* h, const RequestPayload& payload) {
    bool ok = true;
    if (payload.body) {
        ok &= curl_easy_setopt(h, CURLOPT_POST, 1L) == CURLE_OK;
        // The explicit size lets a body contain zero bytes; otherwise curl would measure it with
        // strlen.
        ok &= curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE,
                               static_cast<curl_off_t>(payload.body->size())) == CURLE_OK;
        // curl keeps this pointer and does not copy the data, so the payload must stay alive and
        // unchanged through every hop.
        ok &= curl_easy_setopt(h, CURLOPT_POSTFIELDS, payload.body->data()) == CURLE_OK;
    } else {
        ok &= curl_easy_setopt(h, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    }
    // POST with a body and GET without one are curl's own; every other pairing is named.
    const bool plain = payload.body ? payload.method == "POST" : payload.method == "GET";
    // This replaces only the method word: a PUT with a body still uses the POST setup above, and a
    // DELETE without one uses the GET setup.
    if (!plain)
        ok &= curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, payload.method.c_str()) == CURLE_OK;
    return ok;
}

// Called once, before the first hop. curl stores the addresses of the hop, the header list and the
// error buffer, so these must stay in place while transfers run.
std::optional<HttpError> set_fixed_options(CURL* h, const RequestOptions& options, Hop& hop,
                                           curl_slist* headers, char* error_buffer,
                                           const RequestPayload& payload) {
    bool ok = curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_buffer) == CURLE_OK;
    // Keeps curl from using signals for time-outs, which would affect the whole process and not
    // just this thread.
    ok &= curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    ok &= set_method(h, payload);
    // Leaves redirects to run_transfer's loop, where each target is checked before it is
    // contacted.
    ok &= curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK;
    ok &= curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok &= curl_easy_setopt(h, CURLOPT_USERAGENT, options.user_agent.c_str()) == CURLE_OK;
    ok &= curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers) == CURLE_OK;
    // At least 1 ms, because curl reads 0 as a request for its own default connect time-out.
    ok &=
        curl_easy_setopt(
            h, CURLOPT_CONNECTTIMEOUT_MS,
            static_cast<long>(std::max<long long>(1, options.connect_timeout.count()))) == CURLE_OK;
    ok &= curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, on_header) == CURLE_OK;
    ok &= curl_easy_setopt(h, CURLOPT_HEADERDATA, &hop) == CURLE_OK;
    ok &= curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, on_body) == CURLE_OK;
    ok &= curl_easy_setopt(h, CURLOPT_WRITEDATA, &hop) == CURLE_OK;
    // curl skips the progress callback unless this is 0, and without that callback neither the
    // read time-out nor a cancel during silence would be noticed.
    ok &= curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
    ok &= curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, on_progress) == CURLE_OK;
    ok &= curl_easy_setopt(h, CURLOPT_XFERINFODATA, &hop) == CURLE_OK;
    if (!ok) return HttpError{HttpErrorKind::Setup, "the HTTP library refused the request options"};
    return std::nullopt;
}

// Time left before the whole-exchange deadline; an error once it has passed.
Result<long, HttpError> remaining_ms(std::optional<Clock::time_point> deadline,
                                     std::string_view address) {
    if (!deadline) return 0L;  // 0: no limit for curl
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    // Zero must be an error here, since curl would take it as no limit. With 0.4 ms left the cast
    // gives 0, so the request times out.
    if (left <= 0)
        return Err{HttpError{HttpErrorKind::Timeout,
                             fmt::format("request to {} timed out", shown_address(address))}};
    return static_cast<long>(left);
}

}  // namespace

std::optional<HttpError> http_library_error() {
    // The static runs the global start once, even when several threads arrive together, and keeps
    // its result, so a failed start is reported again on later calls.
    static const CURLcode init_result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (init_result != CURLE_OK)
        return HttpError{HttpErrorKind::Setup, fmt::format("the HTTP library could not start: {}",
                                                           curl_easy_strerror(init_result))};
    const auto* info = curl_version_info(CURLVERSION_NOW);
    if (info == nullptr || (info->features & CURL_VERSION_SSL) == 0)
        return HttpError{HttpErrorKind::Setup, "the HTTP library has no TLS support"};
    return std::nullopt;
}

// A line break in a header would end it and begin another, so it is refused before anything is
// sent. The error texts leave out the offending value.
std::optional<HttpError> check_request_options(const RequestOptions& options) {
    if (!is_clean_value(options.user_agent))
        return HttpError{HttpErrorKind::Setup, "the user agent contains a line break"};
    for (const auto& h : options.headers) {
        if (h.name.empty() || !std::all_of(h.name.begin(), h.name.end(), is_token_char))
            return HttpError{HttpErrorKind::Setup, "a request header has an invalid name"};
        if (!is_clean_value(h.value))
            return HttpError{HttpErrorKind::Setup, "a request header value contains a line break"};
    }
    // The first address counts too, so 1 allows the request itself but no redirect.
    if (options.max_addresses < 1)
        return HttpError{HttpErrorKind::Setup, "the redirect limit must allow one address"};
    return std::nullopt;
}

Result<TransferReply, HttpError> run_transfer(std::string_view address,
                                              const RequestOptions& options, BodySink& sink,
                                              const std::atomic<bool>* cancel,
                                              const RequestPayload& payload) {
    // The checks come first, so bad input fails before a handle exists or a connection is opened.
    if (auto e = http_library_error()) return Err{std::move(*e)};
    if (auto e = check_request_options(options)) return Err{std::move(*e)};
    if (payload.method.empty() ||
        !std::all_of(payload.method.begin(), payload.method.end(), is_token_char))
        return Err{HttpError{HttpErrorKind::Setup, "the request method is not a valid name"}};
    if (auto e = check_address(address, options.allow_loopback_http)) return Err{std::move(*e)};

    EasyHandle handle(curl_easy_init());
    if (!handle) return Err{HttpError{HttpErrorKind::Setup, "the HTTP library could not start"}};
    curl_slist* raw_list = nullptr;
    std::vector<std::string> header_lines;
    for (const auto& h : options.headers) header_lines.push_back(fmt::format("{}: {}", h.name, h.value));
    // A body goes out at once, without waiting for an interim "100 Continue".
    if (payload.body) header_lines.emplace_back("Expect:");
    for (const auto& line : header_lines) {
        // On failure append returns null and leaves the old list with the caller, so raw_list is
        // replaced only after the check. curl copies each line.
        curl_slist* grown = curl_slist_append(raw_list, line.c_str());
        if (grown == nullptr) {
            curl_slist_free_all(raw_list);
            return Err{HttpError{HttpErrorKind::Setup, "out of memory for the request headers"}};
        }
        raw_list = grown;
    }
    // Takes ownership once the list is complete; it must outlive the transfers, as curl does not
    // copy it.
    HeaderList header_list(raw_list);

    Hop hop;
    hop.sink = &sink;
    hop.cancel = cancel;
    hop.follow_redirects = options.follow_redirects;
    hop.read_timeout = options.read_timeout;
    char error_buffer[CURL_ERROR_SIZE] = {};
    if (auto e = set_fixed_options(handle.get(), options, hop, header_list.get(), error_buffer,
                                   payload))
        return Err{std::move(*e)};

    // Fixed once before the loop, so all hops share it: with a 30-second limit and 12 seconds
    // spent on the first hop, the second gets about 18,000 ms.
    std::optional<Clock::time_point> deadline;
    if (options.total_timeout) deadline = Clock::now() + *options.total_timeout;

    std::string current(address);
    // visited counts the addresses requested so far, the current one included, so it is 1 when the
    // first redirect is checked.
    for (int visited = 1;; ++visited) {
        auto timeout = remaining_ms(deadline, current);
        if (!timeout) return Err{std::move(timeout).error()};
        curl_easy_setopt(handle.get(), CURLOPT_TIMEOUT_MS, *timeout);
        curl_easy_setopt(handle.get(), CURLOPT_URL, current.c_str());
        hop.start(current);
        // Cleared so that text from an earlier hop cannot end up in this hop's error.
        error_buffer[0] = '\0';

        const CURLcode code = curl_easy_perform(handle.get());
        // Looked at before curl's code, which for a callback's abort says only that writing failed
        // or a callback stopped it.
        if (hop.error) return Err{std::move(*hop.error)};
        if (code != CURLE_OK) return Err{curl_failure(code, error_buffer, current)};
        if (!hop.redirecting) return TransferReply{hop.status, std::move(hop.headers)};

        char* target = nullptr;
        // curl resolves a relative Location against the current address, so "/b" comes back as a
        // full address.
        curl_easy_getinfo(handle.get(), CURLINFO_REDIRECT_URL, &target);
        if (target == nullptr)
            return Err{HttpError{HttpErrorKind::Transfer, "a redirect without a usable target"}};
        if (auto e =
                check_redirect(target, visited, options.max_addresses, options.allow_loopback_http))
            return Err{std::move(*e)};
        // target belongs to the handle, so it is copied before the handle is used for the next
        // hop.
        current = target;
    }
}

}  // namespace tovrin::http
