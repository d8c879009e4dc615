// The "tovrin:" scheme: "icon/<key>" paths are the icon protocol, everything else is a file of
// the embedded front end. Runs on the main thread, answering each request before it returns.
#include <string>
#include <utility>
#include <vector>

#include <libsoup/soup.h>

#include "app/shell/icon_protocol.h"
#include "app/logging/log.h"
#include "app/shell/shell_state.h"

namespace tovrin::shell {

namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

void finish(WebKitURISchemeRequest* request, int status, const Headers& headers, GBytes* body) {
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
    webkit_uri_scheme_response_set_status(response, status, nullptr);
    SoupMessageHeaders* soup_headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : headers) {
        if (name == "Content-Type") {
            webkit_uri_scheme_response_set_content_type(response, value.c_str());
        }
        soup_message_headers_append(soup_headers, name.c_str(), value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response, soup_headers);  // takes them
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(body);
}

void finish_not_found(WebKitURISchemeRequest* request) {
    finish(request, 404, {}, g_bytes_new(nullptr, 0));
}

void serve_icon_request(ShellState& state, WebKitURISchemeRequest* request, std::string_view path) {
    app::IconResponse icon = app::serve_icon(path, state.icon_lookup);
    if (icon.status != 200 || !icon.body) {
        finish_not_found(request);
        return;
    }
    auto* keep = new app::SharedIconBytes(icon.body);
    GBytes* body = g_bytes_new_with_free_func(
        (*keep)->data(), (*keep)->size(),
        [](gpointer data) { delete static_cast<app::SharedIconBytes*>(data); }, keep);
    finish(request, icon.status, icon.headers, body);
}

// The embedded file for a request path: "/" is the entry page, and a path without a file
// extension that names no file is a route of the page, answered with the entry page too.
const app::EmbeddedFile* page_file_for(const app::EmbeddedFiles& files, std::string_view path) {
    if (path.empty() || path == "/") return files.find("/index.html");
    if (const app::EmbeddedFile* file = files.find(path)) return file;
    const std::string_view last = path.substr(path.rfind('/') + 1);
    if (last.find('.') == std::string_view::npos) return files.find("/index.html");
    return nullptr;
}

void serve_page_request(ShellState& state, WebKitURISchemeRequest* request, std::string_view path) {
    const app::EmbeddedFile* file =
        state.context.frontend ? page_file_for(*state.context.frontend, path) : nullptr;
    if (!file) {
        finish_not_found(request);
        return;
    }
    auto bytes = app::unpack(*file);
    if (!bytes) {
        log::error(shell_log_target, "Could not serve {}: {}", file->path, bytes.error());
        finish_not_found(request);
        return;
    }
    Headers headers = {{"Content-Type", std::string(file->content_type)}};
    if (file->content_type.starts_with("text/html")) {
        headers.emplace_back("Content-Security-Policy", state.page_policy);
    }
    auto* keep = new std::string(std::move(*bytes));
    GBytes* body = g_bytes_new_with_free_func(
        keep->data(), keep->size(), [](gpointer data) { delete static_cast<std::string*>(data); },
        keep);
    finish(request, 200, headers, body);
}

void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
    auto& state = *static_cast<ShellState*>(data);
    const char* raw_path = webkit_uri_scheme_request_get_path(request);
    const std::string_view path = raw_path ? raw_path : "";
    if (app::icon_key_from_path(path.empty() ? std::string_view("/") : path)) {
        serve_icon_request(state, request, path);
    } else {
        serve_page_request(state, request, path);
    }
}

}  // namespace

void register_page_scheme(ShellState& state, WebKitWebContext* context) {
    webkit_web_context_register_uri_scheme(context, "tovrin", on_scheme_request, &state, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "tovrin");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "tovrin");
}

}  // namespace tovrin::shell
