// The page bridge: calls arrive as JSON texts through the script message handler with reply and
// are answered, on the main loop, with the envelope text (a JSON string, which the page parses
// itself: much faster for long answers than building the value on this side). Events go to the
// page by evaluating a short script that hands them to the page's listeners.
//
// A call is heeded only with this run's call token (which only the shell's own user script, in
// the top frame of our own origin, knows) and while the web view shows our own origin.
#include <fmt/format.h>

#include "app/logging/log.h"
#include "app/shell/call_admission.h"
#include "app/shell/page_script.h"
#include "app/shell/shell_state.h"
#include "core/text/echo.h"

namespace tovrin::shell {

namespace {

// One pending answer; owned by the deliver function until it runs on the main loop.
struct PendingReply {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
    std::shared_ptr<std::atomic<bool>> answers_open;
};

CallResponder responder_for(ShellState& state, JSCValue* value, WebKitScriptMessageReply* reply) {
    auto* pending = new PendingReply{webkit_script_message_reply_ref(reply),
                                     JSC_CONTEXT(g_object_ref(jsc_value_get_context(value))),
                                     state.answers_open};
    return CallResponder([pending](std::string envelope) {
        post_to_main_loop([pending, envelope = std::move(envelope)] {
            if (pending->answers_open->load()) {
                JSCValue* text = jsc_value_new_string(pending->context, envelope.c_str());
                webkit_script_message_reply_return_value(pending->reply, text);
                g_object_unref(text);
            }
            webkit_script_message_reply_unref(pending->reply);
            g_object_unref(pending->context);
            delete pending;
        });
    });
}

void refuse_call(CallResponder& responder, std::string_view why) {
    log::warn(shell_log_target, "Refused a call from the page: {}", echoed(why));
    responder.reject("The call did not come from the manager's page.");
}

gboolean on_script_message(WebKitUserContentManager*, JSCValue* value,
                           WebKitScriptMessageReply* reply, gpointer data) {
    auto& state = *static_cast<ShellState*>(data);
    CallResponder responder = responder_for(state, value, reply);
    std::optional<std::string> text;
    if (jsc_value_is_string(value)) {
        char* chars = jsc_value_to_string(value);
        text = chars;
        g_free(chars);
    }
    auto admitted = admit_page_message(text, state.call_token,
                                       state.view ? webkit_web_view_get_uri(state.view) : nullptr);
    if (!admitted) {
        refuse_call(responder, admitted.error());
        return TRUE;
    }
    PageCall call{std::move(admitted->name), std::move(admitted->args), std::move(responder)};

    if (call.name.starts_with("plugin:")) {
        handle_plugin_call(state, std::move(call));
        return TRUE;
    }
    const bool taken = state.command_handler && state.command_handler(call);
    if (!taken && call.responder.pending()) {
        call.responder.reject(fmt::format("Command {} not found", call.name));
    }
    return TRUE;
}

}  // namespace

void connect_page_bridge(ShellState& state, WebKitUserContentManager* manager) {
    const std::string name(message_handler_name);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, name.c_str(),
                                                                           nullptr);
    const std::string signal = "script-message-with-reply-received::" + name;
    g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_script_message), &state);
}

void deliver_event_now(ShellState& state, const std::string& name, const std::string& payload) {
    if (!state.view) return;
    const auto listened = state.listened_events.find(name);
    if (listened == state.listened_events.end() || listened->second <= 0) return;
    const std::string script = event_delivery_script(name, payload);
    webkit_web_view_evaluate_javascript(state.view, script.c_str(),
                                        static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

}  // namespace tovrin::shell
