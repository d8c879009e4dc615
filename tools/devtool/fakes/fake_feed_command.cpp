// fake-feed --root DIR [--port N]: a release feed on 127.0.0.1 for tests and manual checks.
//
// Every GET is answered from the file at the request's path below DIR, read when the request
// arrives, so a test may write or change files after learning the port: the release list of the
// manager's repository lives at DIR/repos/Kelpwood/Tovrin/releases (the query is ignored), and
// manifests, downloads and anything else at whatever paths the release list names. Missing files,
// folders and paths leaving DIR answer 404. The first line on stdout is
// "listening on http://127.0.0.1:PORT"; then one line per request, "GET TARGET STATUS", printed
// before the reply is sent. Runs until it is killed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <httplib.h>

#include "tools/devtool/subcommand.h"

namespace tovrin::devtool {

namespace {

struct FeedArgs {
    std::filesystem::path root;
    int port = 0;
};

std::optional<FeedArgs> parse_args(const std::vector<std::string>& args) {
    FeedArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size()) return std::nullopt;
        if (args[i] == "--root") {
            parsed.root = args[++i];
        } else if (args[i] == "--port") {
            try {
                parsed.port = std::stoi(args[++i]);
            } catch (const std::exception&) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    if (parsed.root.empty() || parsed.port < 0 || parsed.port > 65535) return std::nullopt;
    return parsed;
}

// The file below `root` that a request path names; none for paths that climb out of it.
std::optional<std::filesystem::path> file_for(const std::filesystem::path& root,
                                              const std::string& request_path) {
    if (request_path.empty() || request_path.front() != '/' ||
        request_path.find('\0') != std::string::npos)
        return std::nullopt;
    const auto relative = std::filesystem::path(request_path.substr(1)).lexically_normal();
    for (const auto& part : relative)
        if (part == "..") return std::nullopt;
    return root / relative;
}

std::string content_type_of(const std::filesystem::path& file) {
    return file.extension() == ".json" || file.filename() == "releases"
               ? "application/json"
               : "application/octet-stream";
}

void serve_file(const std::filesystem::path& root, const httplib::Request& request,
                httplib::Response& response) {
    const auto file = file_for(root, request.path);
    std::error_code error;
    if (file && std::filesystem::is_regular_file(*file, error)) {
        std::ifstream in(*file, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        response.status = 200;
        response.set_content(content.str(), content_type_of(*file).c_str());
    } else {
        response.status = 404;
        response.set_content("not found", "text/plain");
    }
    std::printf("%s %s %d\n", request.method.c_str(), request.target.c_str(), response.status);
    std::fflush(stdout);
}

int fake_feed(const std::vector<std::string>& args) {
    const auto parsed = parse_args(args);
    if (!parsed) {
        std::fputs("usage: tovrin-devtool fake-feed --root DIR [--port N]\n", stderr);
        return 2;
    }
    httplib::Server server;
    const auto root = parsed->root;
    server.Get(R"(/.*)", [root](const httplib::Request& request, httplib::Response& response) {
        serve_file(root, request, response);
    });
    int port = parsed->port;
    if (port == 0) {
        port = server.bind_to_any_port("127.0.0.1");
    } else if (!server.bind_to_port("127.0.0.1", port)) {
        port = -1;
    }
    if (port <= 0) {
        std::fprintf(stderr, "fake-feed: could not listen on 127.0.0.1:%d\n", parsed->port);
        return 1;
    }
    std::printf("listening on http://127.0.0.1:%d\n", port);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}

const DevtoolSubcommand fake_feed_command{
    {"fake-feed", "fake-feed --root DIR [--port N]",
     "serves a release feed from DIR on 127.0.0.1 (port 0: any free port)", fake_feed}};

}  // namespace
}  // namespace tovrin::devtool
