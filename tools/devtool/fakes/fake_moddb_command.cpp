// fake-moddb --root DIR [--port N] [--generate N]: a Mod DB on 127.0.0.1 for tests and manual
// checks (fake_moddb.h says what it serves and how DIR/behaviours.json scripts it). With
// --generate it writes a synthetic catalogue of N mods with their records and release zips into
// DIR once its port is bound (the links name its address) and before it answers anything, so no
// request ever meets a catalogue half written. The first line on stdout is "listening on
// http://127.0.0.1:PORT"; then one line per request, "TARGET STATUS in-flight=N". Runs until it
// is killed.
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "tools/devtool/fakes/fake_moddb.h"
#include "tools/devtool/subcommand.h"

namespace tovrin::devtool {

namespace {

struct FakeModDbArgs {
    std::filesystem::path root;
    int port = 0;
    std::optional<std::size_t> generate;
};

std::optional<FakeModDbArgs> parse_args(const std::vector<std::string>& args) {
    FakeModDbArgs parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i + 1 >= args.size()) return std::nullopt;
        try {
            if (args[i] == "--root")
                parsed.root = args[++i];
            else if (args[i] == "--port")
                parsed.port = std::stoi(args[++i]);
            else if (args[i] == "--generate")
                parsed.generate = static_cast<std::size_t>(std::stoul(args[++i]));
            else
                return std::nullopt;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (parsed.root.empty() || parsed.port < 0 || parsed.port > 65535) return std::nullopt;
    return parsed;
}

int fake_moddb(const std::vector<std::string>& args) {
    const auto parsed = parse_args(args);
    if (!parsed) {
        std::fputs("usage: tovrin-devtool fake-moddb --root DIR [--port N] [--generate N]\n", stderr);
        return 2;
    }
    // Blocked before the server's threads start, so the signals reach only sigwait below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    fakes::FakeModDb fake(parsed->root, [](const std::string& target, int status, int in_flight) {
        std::printf("%s %d in-flight=%d\n", target.c_str(), status, in_flight);
        std::fflush(stdout);
    });
    if (!fake.bind(parsed->port)) {
        std::fprintf(stderr, "fake-moddb: could not listen on 127.0.0.1:%d\n", parsed->port);
        return 1;
    }
    // Generated once the port is known, so the release links name the fake itself; a request
    // that arrives meanwhile waits in the backlog until everything is written.
    if (parsed->generate) fakes::generate_catalogue(parsed->root, *parsed->generate, fake.base());
    fake.serve();
    std::printf("listening on %s\n", fake.base().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    fake.stop();
    return 0;
}

const DevtoolSubcommand fake_moddb_command{
    {"fake-moddb", "fake-moddb --root DIR [--port N] [--generate N]",
     "serves a Mod DB from DIR on 127.0.0.1 (port 0: any free port)", fake_moddb}};

}  // namespace
}  // namespace tovrin::devtool
