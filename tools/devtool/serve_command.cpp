// `tovrin-devtool serve [--port N] [--dialogs FILE]`: the embedded page and the command bridge
// over HTTP, so a browser test (Playwright driving chromium) runs the real front end against the
// real back end, with the same command handler and dispatcher as the window.
//
// The server listens on 127.0.0.1 only, on port N (0, the default, lets the system pick one), and
// guards itself with a random 128-bit token and Host and Origin checks (serve_access.h). Its
// first line on standard output, flushed at once, is "serving http://127.0.0.1:PORT/?token=TOKEN",
// the address to open; nothing else goes there. The log's console lines go to standard error,
// with one line per scripted dialog. The dialogs are answered from FILE, a JSON list of answers
// used in order (serve_dialogs.h); without it every dialog is rejected. File drops are sent by
// the test (POST /__test/drop, serve_routes.h).
//
// The manager folder, the data folder and the settings come from the usual environment (HOME,
// XDG_*), as for `call`, so a test points them at a temporary folder. The server runs until the
// process is stopped; it exits 2 for wrong arguments or an unreadable FILE, 1 when it cannot
// listen.
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <httplib.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include "app/commands/registry.h"
#include "app/config/embedded_files.h"
#include "app/logging/startup_logging.h"
#include "app/shell/page_script.h"
#include "app/state/command_context_factory.h"
#include "app/state/mods_cache_icons.h"
#include "core/platform/platform_folders.h"
#include "tools/devtool/game_probe.h"
#include "tools/devtool/serve_access.h"
#include "tools/devtool/serve_bridge.h"
#include "tools/devtool/serve_dialogs.h"
#include "tools/devtool/serve_event_stream.h"
#include "tools/devtool/serve_routes.h"
#include "tools/devtool/subcommand.h"

namespace tovrin::devtool {
namespace {

// Enough for a page's parallel requests, each event stream's thread and calls that wait on
// long commands.
constexpr std::size_t server_threads = 32;

struct ServeOptions {
    int port = 0;
    std::optional<std::string> dialogs_file;
};

std::optional<ServeOptions> parse_options(const std::vector<std::string>& args) {
    ServeOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size()) return std::nullopt;
        const std::string& value = args[i + 1];
        if (args[i] == "--port") {
            int port = -1;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), port);
            if (error != std::errc() || end != value.data() + value.size() || port < 0 ||
                port > 65535) {
                return std::nullopt;
            }
            options.port = port;
        } else if (args[i] == "--dialogs") {
            options.dialogs_file = value;
        } else {
            return std::nullopt;
        }
        ++i;
    }
    return options;
}

// A copy of standard output for the address line, after which standard output itself points at
// standard error (where the logger's console lines then go); -1 when that fails.
int set_standard_output_aside() {
    std::fflush(stdout);
    const int address_fd = ::dup(STDOUT_FILENO);
    if (address_fd < 0) return -1;
    if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        ::close(address_fd);
        return -1;
    }
    return address_fd;
}

bool write_line(int fd, const std::string& text) {
    const std::string line = text + "\n";
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// The answers of --dialogs, none without it; nothing, after saying why, when they can't be read.
std::optional<std::deque<nlohmann::ordered_json>> dialog_answers(const ServeOptions& options) {
    if (!options.dialogs_file) return std::deque<nlohmann::ordered_json>{};
    auto loaded = ScriptedDialogs::load(*options.dialogs_file);
    if (!loaded.ok()) {
        std::fprintf(stderr, "tovrin-devtool: %s\n", loaded.error().c_str());
        return std::nullopt;
    }
    return std::move(loaded).value();
}

// Binds `server` to `port` (0: any free one) of 127.0.0.1; the port bound, or -1. The library's
// default also sets SO_REUSEPORT, with which a second server on a port in use shares it quietly
// instead of failing; here a port in use fails.
int bind_loopback(httplib::Server& server, int port) {
    server.set_socket_options([](int socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    if (port == 0) return server.bind_to_any_port("127.0.0.1");
    return server.bind_to_port("127.0.0.1", port) ? port : -1;
}

int serve(const std::vector<std::string>& args) {
    const std::optional<ServeOptions> options = parse_options(args);
    if (!options) {
        std::fputs("usage: tovrin-devtool serve [--port N] [--dialogs FILE]\n", stderr);
        return 2;
    }
    std::optional<std::deque<nlohmann::ordered_json>> answers = dialog_answers(*options);
    if (!answers) return 2;
    if (sodium_init() < 0) {
        std::fputs("tovrin-devtool: the random source is not available\n", stderr);
        return 1;
    }
    const int address_fd = set_standard_output_aside();
    if (address_fd < 0) {
        std::perror("tovrin-devtool: standard output");
        return 2;
    }
    std::signal(SIGPIPE, SIG_IGN);  // a page that goes away mid-answer is no reason to stop
    app::start_process_logging(snapshot_platform_folders());

    ScriptedDialogs dialogs(std::move(*answers));
    auto events = std::make_shared<ServeEventSink>();
    const auto context = app::make_headless_context(events, devtool_game_probe());
    ServeBridge bridge(app::app_dispatcher(), context, events, dialogs);
    const app::IconLookup icons = app::mods_cache_icons(context->state);
    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(server_threads); };
    const int port = bind_loopback(server, options->port);
    if (port <= 0) {
        std::fprintf(stderr, "tovrin-devtool: cannot listen on 127.0.0.1 port %d\n", options->port);
        return 1;
    }
    const ServeAccess access(shell::new_call_token(), port);
    add_serve_routes(server, access, bridge, icons, *events, app::embedded_frontend());
    const std::string address =
        "serving http://127.0.0.1:" + std::to_string(port) + "/?token=" + access.token();
    if (!write_line(address_fd, address)) return 1;
    return server.listen_after_bind() ? 0 : 1;
}

const DevtoolSubcommand serve_subcommand{
    {"serve", "serve [--port N] [--dialogs FILE]",
     "serves the page and the command bridge on 127.0.0.1 for browser tests", serve}};

}  // namespace
}  // namespace tovrin::devtool
