/*
 * Puts the routes on the HTTP server and turns requests into calls on the bridge, the event sink,
 * the icon lookup or the embedded page. One check runs ahead of the routing and ends a refused
 * request with 403; what passes goes to the first route that matches. Documents have their token
 * checked later, in the page handler, since only the file found there tells whether one is needed.
 * An event stream lives as long as its response, which closes it at the end.
 */
#include "tools/devtool/serve_routes.h"

#include <chrono>
#include <string>
#include <vector>

#include "app/shell/page_script.h"
#include "core/json/json.h"
#include "tools/devtool/serve_page.h"
#include "tools/devtool/serve_shim.h"

namespace tovrin::devtool {

namespace {

using Json = nlohmann::ordered_json;

// The largest body a request may carry: arguments of a command, a configuration file's text.
constexpr std::size_t serve_body_cap = 16 * 1024 * 1024;

// How long an idle event stream waits before it writes a comment, which is how a stream whose
// reader has gone away finds out.
constexpr std::chrono::seconds stream_heartbeat{15};

void answer_text(httplib::Response& response, int status, const std::string& text) {
    response.status = status;
    response.set_content(text + "\n", "text/plain; charset=utf-8");
}

// These paths need the token before routing. "/events" is compared whole while the others are
// prefixes, so a new route that needs the token has to be added here as well as in
// add_serve_routes.
bool is_bridge_path(const std::string& path) {
    return path.starts_with("/ipc/") || path == "/events" || path.starts_with("/__test/") ||
           path.starts_with("/icon/");
}

// A refusal is answered from the headers alone, before any body is read; the connection is then
// closed, so the body it announced is never read at all.
httplib::Server::HandlerResponse refuse(httplib::Response& response, const std::string& why) {
    answer_text(response, 403, "Forbidden: " + why);
    return httplib::Server::HandlerResponse::Handled;
}

httplib::Server::HandlerResponse check_access(const ServeAccess& access,
                                              const httplib::Request& request,
                                              httplib::Response& response) {
    if (auto why = access.refusal(request)) return refuse(response, *why);
    if (is_bridge_path(request.path) && !access.carries_token(request))
        return refuse(response, "the token is missing or wrong");
    return httplib::Server::HandlerResponse::Unhandled;
}

void answer_call(ServeBridge& bridge, const httplib::Request& request,
                 httplib::Response& response) {
    auto args = json::parse_json(request.body.empty() ? std::string_view("{}") : request.body);
    if (!args.ok()) {
        answer_text(response, 400, "The arguments are not JSON: " + args.error().text());
        return;
    }
    const app::Reply reply = bridge.call(request.matches[1], std::move(args).value());
    response.set_header("Cache-Control", "no-store");
    // A command that fails is still answered with 200, and the envelope carries its error; the
    // shim takes an error status as a failure of the channel itself.
    response.set_content(app::reply_envelope(reply), "application/json");
}

void open_event_stream(ServeEventSink& events, httplib::Response& response) {
    // Opened before the headers go out, so events delivered in the meantime wait in the queue and
    // still reach the page.
    std::shared_ptr<EventStream> stream = events.open_stream();
    response.set_header("Cache-Control", "no-store");
    response.set_chunked_content_provider(
        "text/event-stream",
        [stream](std::size_t, httplib::DataSink& sink) {
            // The server calls this again and again; each call writes one queued message, or after
            // 15 idle seconds a comment that EventSource ignores. Once a write fails, the false
            // result ends the response and the callback below closes the stream; without that the
            // sink would go on queueing for a reader that is gone.
            const std::optional<std::string> message = stream->next(stream_heartbeat);
            const std::string text = message ? *message : std::string(":\n\n");
            return sink.write(text.data(), text.size());
        },
        [&events, stream](bool) { events.close_stream(stream); });
}

void answer_drop(ServeBridge& bridge, const httplib::Request& request,
                 httplib::Response& response) {
    auto body = json::parse_json(request.body);
    std::vector<std::string> paths;
    bool valid =
        body.ok() && body->is_object() && body->contains("paths") && (*body)["paths"].is_array();
    if (valid) {
        // One entry that is not a string spoils the whole drop: {"paths":["a",1]} collects "a",
        // then turns invalid, and nothing is sent. An empty array passes and is handed to the
        // bridge as it is.
        for (const Json& path : (*body)["paths"]) {
            if (!path.is_string()) valid = false;
            if (valid) paths.push_back(path.get<std::string>());
        }
    }
    if (!valid) {
        answer_text(response, 400, R"(The drop must be {"paths":["…"]}.)");
        return;
    }
    if (auto sent = bridge.drop(paths); !sent.ok()) {
        answer_text(response, 500, "The drop was not sent: " + sent.error());
        return;
    }
    response.status = 204;
}

void answer_icon(const app::IconLookup& icons, const httplib::Request& request,
                 httplib::Response& response) {
    const app::IconResponse icon = app::serve_icon(request.path, icons);
    response.status = icon.status;
    // Without a body only the status is set; the icon's headers are left out.
    if (!icon.body) return;
    std::string type = "application/octet-stream";
    for (const auto& [name, value] : icon.headers) {
        // The type is held back for set_content, which sets that header itself; the octet-stream
        // default stays when the icon names none.
        if (name == "Content-Type")
            type = value;
        else
            response.set_header(name, value);
    }
    response.set_content(reinterpret_cast<const char*>(icon.body->data()), icon.body->size(), type);
}

void answer_page(const ServeAccess& access, const app::EmbeddedFiles& page,
                 const httplib::Request& request, httplib::Response& response) {
    const app::EmbeddedFile* file = served_page_file(page, request.path);
    if (!file) {
        answer_text(response, 404, "Not found");
        return;
    }
    const bool document = is_page_document(*file);
    // The token is asked for after the lookup, so a path that names no file gets 404 even without
    // one. A file that is not HTML goes out without the token.
    if (document && !access.carries_token(request)) {
        answer_text(response, 403, "Forbidden: the token is missing or wrong");
        return;
    }
    auto bytes = app::unpack(*file);
    if (!bytes.ok()) {
        answer_text(response, 500, bytes.error());
        return;
    }
    if (!document) {
        response.set_content(std::move(bytes).value(), std::string(file->content_type));
        return;
    }
    // One nonce serves both the header and the script tag: a second call for either would give
    // values that differ, and the browser would not run the shim.
    const std::string nonce = shell::new_call_token();
    response.set_header("Content-Security-Policy",
                        serve_page_policy(page.inline_script_hashes, nonce));
    response.set_header("Cache-Control", "no-store");  // it carries the token
    response.set_content(with_shim(*bytes, serve_shim_script(access.token()), nonce),
                         std::string(file->content_type));
}

}  // namespace

void add_serve_routes(httplib::Server& server, const ServeAccess& access, ServeBridge& bridge,
                      const app::IconLookup& icons,
                      ServeEventSink& events, const app::EmbeddedFiles& page) {
    // A body over the cap is answered 413 and never held in memory. One request per connection:
    // after a refusal the body it announced is left unread, and a kept-alive connection would
    // read those bytes as the next request's first line, without bound.
    server.set_payload_max_length(serve_body_cap);
    server.set_keep_alive_max_count(1);
    server.set_pre_routing_handler(
        [&access](const httplib::Request& request, httplib::Response& response) {
            return check_access(access, request, response);
        });
    server.Post(R"(/ipc/(.*))",
                [&bridge](const httplib::Request& request, httplib::Response& response) {
                    answer_call(bridge, request, response);
                });
    server.Get("/events", [&events](const httplib::Request&, httplib::Response& response) {
        open_event_stream(events, response);
    });
    server.Post("/__test/drop",
                [&bridge](const httplib::Request& request, httplib::Response& response) {
                    answer_drop(bridge, request, response);
                });
    server.Get(R"(/icon/.*)", [&icons](const httplib::Request& request, httplib::Response& response) {
        answer_icon(icons, request, response);
    });
    // Matches every GET path, and routes are tried in the order they were added, so this one has
    // to stay last: ahead of "/events" it would take that request and, finding no dot in the last
    // part, answer with the entry page.
    server.Get(R"(/.*)",
               [&access, &page](const httplib::Request& request, httplib::Response& response) {
                   answer_page(access, page, request, response);
               });
}

}  // namespace tovrin::devtool
