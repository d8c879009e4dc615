// `tovrin-devtool call NAME [JSON]`: runs one command through the manager's own command handler
// and dispatcher, as the window would, with a headless shell. Every event the command sends is
// printed as one line {"event":…,"payload":…}; then the answer is printed as one line of
// compact JSON: the value (exit 0), or the rejection value (exit 1), which is an AppError's
// {"message":…} object or the bridge's plain string, such as "Command NAME not found". The
// arguments default to {}; text that is not JSON, or a wrong call, exits 2.
//
// The manager folder, the data folder and the settings come from the usual environment (HOME,
// XDG_*), and logging starts in that manager folder as the manager's start-up starts it, so the
// log file gets the same lines. The log's console lines go to standard error, leaving standard
// output to the events and the answer.
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/state/command_context_factory.h"
#include "app/bridge/command_handler.h"
#include "app/bridge/events_line_sink.h"
#include "app/commands/registry.h"
#include "app/logging/startup_logging.h"
#include "core/json/json.h"
#include "core/platform/platform_folders.h"
#include "tools/devtool/subcommand.h"

namespace tovrin::devtool {
namespace {

// A copy of standard output for the answer, after which standard output itself points at
// standard error (where the logger's console lines then go); -1 when that fails.
int set_standard_output_aside() {
    std::fflush(stdout);
    const int answer_fd = ::dup(STDOUT_FILENO);
    if (answer_fd < 0) return -1;
    if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        ::close(answer_fd);
        return -1;
    }
    return answer_fd;
}

int call_command(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) {
        std::fputs("usage: tovrin-devtool call NAME [JSON]\n", stderr);
        return 2;
    }
    auto arguments = json::parse_json(args.size() == 2 ? args[1] : "{}");
    if (!arguments.ok()) {
        std::fprintf(stderr, "tovrin-devtool: the arguments are not JSON: %s\n",
                     arguments.error().text().c_str());
        return 2;
    }

    const int answer_fd = set_standard_output_aside();
    if (answer_fd < 0) {
        std::perror("tovrin-devtool: standard output");
        return 2;
    }
    app::start_process_logging(snapshot_platform_folders());

    auto sink = std::make_shared<app::LineEventSink>(answer_fd);
    std::promise<app::Reply> answered;
    auto reply = answered.get_future();
    app::CommandCall call{
        args[0], std::move(arguments).value(), app::make_headless_context(sink),
        app::Responder([&answered](app::Reply r) { answered.set_value(std::move(r)); })};
    if (!app::handle_command_call(app::app_dispatcher(), std::move(call))) {
        app::reject_unknown_command(call);
    }
    const app::Reply answer = reply.get();
    const std::string written = answer.text.empty() ? app::reply_value_text(answer) : std::string();
    if (!sink->write_line(answer.text.empty() ? written : answer.text).ok()) return 1;
    return answer.ok ? 0 : 1;
}

const DevtoolSubcommand call_subcommand{
    {"call", "call NAME [JSON]", "runs one command as the window would; prints events and answer",
     call_command}};

}  // namespace
}  // namespace tovrin::devtool
