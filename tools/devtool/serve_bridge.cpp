/*
 * Turns one call of the page into one reply, splitting on the name's prefix. Shell operations are
 * answered on the calling thread from the access table, the event sink and the dialog script;
 * other names go through the dispatcher, and the thread waits on a future for the answer. File
 * drops take neither path and go straight to the event sink.
 */
#include "tools/devtool/serve_bridge.h"

#include <cstdio>
#include <future>
#include <memory>
#include <utility>

#include "app/bridge/command_handler.h"
#include "app/config/access_table.h"
#include "app/shell/page_script.h"
#include "core/json/json.h"

namespace tovrin::devtool {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view plugin_prefix = "plugin:";

app::Reply resolved(Json value) { return app::Reply{true, std::move(value)}; }
app::Reply rejected(Json error) { return app::Reply{false, std::move(error)}; }

}  // namespace

// The dispatcher and the dialogs are held by reference and must outlive the bridge; the context
// and the event sink are shared.
ServeBridge::ServeBridge(const app::Dispatcher& dispatcher,
                         std::shared_ptr<const app::CommandContext> context,
                         std::shared_ptr<ServeEventSink> events, ScriptedDialogs& dialogs)
    : dispatcher_(dispatcher),
      context_(std::move(context)),
      events_(std::move(events)),
      dialogs_(dialogs) {}

app::Reply ServeBridge::call(std::string name, Json args) {
    if (name.starts_with(plugin_prefix)) return shell_operation(name, args);
    return command(std::move(name), std::move(args));
}

StatusOf<std::string> ServeBridge::drop(const std::vector<std::string>& paths) {
    Json payload = Json::object();
    payload["kind"] = "drop";
    payload["paths"] = paths;
    payload["position"] = nullptr;
    return events_->deliver(shell::drag_drop_event_name, payload);
}

// Expects a name that starts with the prefix, which call has checked; "plugin:event|emit" leaves
// "event|emit" as the operation.
app::Reply ServeBridge::shell_operation(const std::string& name, const Json& args) {
    // The same access table as the window's shell: the page here is the window "main"'s.
    static const app::AccessTable access = app::app_access_table();
    if (!access.allows(name, "main", true)) return rejected(name + " not allowed");
    const std::string_view operation = std::string_view(name).substr(plugin_prefix.size());
    if (operation == "event|emit") {
        // Malformed arguments do not fail the call: a missing or non-string event is delivered
        // under an empty name, a missing payload as null.
        const bool has_event =
            args.is_object() && args.contains("event") && args["event"].is_string();
        const Json payload =
            args.is_object() && args.contains("payload") ? args["payload"] : Json();
        (void)events_->deliver(has_event ? args["event"].get<std::string>() : std::string(),
                               payload);
        return resolved(nullptr);
    }
    if (operation == "dialog|message" || operation == "dialog|open" || operation == "dialog|save") {
        // Taken before the kind of dialog matters, so all three kinds draw on one queue and the
        // script must follow the order in which they open.
        std::optional<Json> answer = dialogs_.next();
        // The test's log shows what the page asked and what it got.
        std::fprintf(stderr, "tovrin-devtool serve: %s %s answered %s\n", name.c_str(),
                     json::write_compact(args).c_str(),
                     answer ? json::write_compact(*answer).c_str() : "(no answer left)");
        // An empty optional means the script has run out; a scripted null is a real answer and
        // resolves the call.
        if (!answer) {
            return rejected(Json{{"message", "No scripted dialog answer is left for " + name}});
        }
        return resolved(std::move(*answer));
    }
    return rejected(name + " not available in this shell");
}

app::Reply ServeBridge::command(std::string name, Json args) {
    // Shared with the responder, which may still be finishing its answer on a pool thread when
    // this thread has its reply.
    auto answered = std::make_shared<std::promise<app::Reply>>();
    std::future<app::Reply> reply = answered->get_future();
    app::CommandCall call{
        std::move(name), std::move(args), context_,
        app::Responder([answered](app::Reply r) { answered->set_value(std::move(r)); })};
    if (!app::handle_command_call(dispatcher_, std::move(call))) app::reject_unknown_command(call);
    // Waits without a time limit, so a command must answer, and just once: a second set_value on
    // the same promise would throw.
    return reply.get();
}

}  // namespace tovrin::devtool
