// `tovrin-devtool call NAME [JSON] [NAME [JSON] …]`: runs commands in order through the
// manager's own command handler and dispatcher, as the window would, with a headless shell and one
// application state for the whole run, so what a command leaves in the process's caches (the
// installed mods, the Mod DB catalogue) is there for the next. A JSON argument is an object, so an
// argument starting with "{" belongs to the name before it; the arguments default to {}.
//
// Every event a command sends is printed as one line {"event":…,"payload":…}; then its answer is
// printed as one line of compact JSON. The run stops at the first command that fails: its
// rejection value (an AppError's {"message":…} object or the bridge's plain string, such as
// "Command NAME not found") is printed and the exit status is 1. Text that is not JSON, or a
// wrong call, exits 2 before any command runs; when every command succeeds the exit status is 0.
//
// The manager folder, the data folder and the settings come from the usual environment (HOME,
// XDG_*), and logging starts in that manager folder as the manager's start-up starts it, so the
// log file gets the same lines. The log's console lines go to standard error, leaving standard
// output to the events and the answers.
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/bridge/command_handler.h"
#include "app/bridge/events_line_sink.h"
#include "app/commands/registry.h"
#include "app/logging/startup_logging.h"
#include "app/state/command_context_factory.h"
#include "core/json/json.h"
#include "core/platform/platform_folders.h"
#include "tools/devtool/game_probe.h"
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

struct PlannedCall {
    std::string name;
    nlohmann::ordered_json arguments;
};

constexpr const char* kCallUsage = "usage: tovrin-devtool call NAME [JSON] [NAME [JSON] ...]\n";

// The calls the arguments ask for, or nothing (with the reason on standard error).
std::optional<std::vector<PlannedCall>> plan_calls(const std::vector<std::string>& args) {
    std::vector<PlannedCall> calls;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i].starts_with('{')) {
            std::fputs(kCallUsage, stderr);
            return std::nullopt;
        }
        const bool has_json = i + 1 < args.size() && args[i + 1].starts_with('{');
        auto arguments = json::parse_json(has_json ? args[i + 1] : "{}");
        if (!arguments.ok()) {
            std::fprintf(stderr, "tovrin-devtool: the arguments of %s are not JSON: %s\n",
                         args[i].c_str(), arguments.error().text().c_str());
            return std::nullopt;
        }
        calls.push_back({args[i], std::move(arguments).value()});
        if (has_json) ++i;
    }
    if (calls.empty()) {
        std::fputs(kCallUsage, stderr);
        return std::nullopt;
    }
    return calls;
}

// Runs one call to its answer, which it prints; true when the command succeeded.
bool run_call(PlannedCall planned, const std::shared_ptr<const app::CommandContext>& context,
              app::LineEventSink& sink) {
    std::promise<app::Reply> answered;
    auto reply = answered.get_future();
    app::CommandCall call{
        std::move(planned.name), std::move(planned.arguments), context,
        app::Responder([&answered](app::Reply r) { answered.set_value(std::move(r)); })};
    if (!app::handle_command_call(app::app_dispatcher(), std::move(call))) {
        app::reject_unknown_command(call);
    }
    const app::Reply answer = reply.get();
    const std::string written = answer.text.empty() ? app::reply_value_text(answer) : std::string();
    if (!sink.write_line(answer.text.empty() ? written : answer.text).ok()) return false;
    return answer.ok;
}

int call_command(const std::vector<std::string>& args) {
    auto calls = plan_calls(args);
    if (!calls) return 2;

    const int answer_fd = set_standard_output_aside();
    if (answer_fd < 0) {
        std::perror("tovrin-devtool: standard output");
        return 2;
    }
    app::start_process_logging(snapshot_platform_folders());

    auto sink = std::make_shared<app::LineEventSink>(answer_fd);
    const auto context = app::make_headless_context(sink, devtool_game_probe());
    for (auto& planned : *calls) {
        if (!run_call(std::move(planned), context, *sink)) return 1;
    }
    return 0;
}

const DevtoolSubcommand call_subcommand{
    {"call", "call NAME [JSON] [NAME [JSON] ...]",
     "runs commands in order as the window would; prints events and answers", call_command}};

}  // namespace
}  // namespace tovrin::devtool
