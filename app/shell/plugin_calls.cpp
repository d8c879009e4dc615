// The shell's own operations that the page calls as "plugin:<service>|<operation>": the
// application's name and version, event subscriptions, the path helpers, what the page may read of
// its window and web view, the native dialogs and the window state. Each call is first checked
// against the access table for the window "main" with local content (the bridge has already made
// sure the call comes from our own origin); an allowed operation without a counterpart here
// (tray icons, menus built by the page, images) is refused as not available. Main thread.
#include <fmt/format.h>

#include "app/logging/log.h"
#include "app/shell/dialogs.h"
#include "app/shell/page_script.h"
#include "app/shell/shell_state.h"

namespace tovrin::shell {

namespace {

using Json = nlohmann::ordered_json;

std::string text_member(const Json& args, const char* name, std::string fallback = {}) {
    if (!args.is_object()) return fallback;
    const auto it = args.find(name);
    return it != args.end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool bool_member(const Json& args, const char* name) {
    if (!args.is_object()) return false;
    const auto it = args.find(name);
    return it != args.end() && it->is_boolean() && it->get<bool>();
}

std::vector<FileDialogFilter> filters_member(const Json& args) {
    std::vector<FileDialogFilter> filters;
    if (!args.is_object() || !args.contains("filters") || !args["filters"].is_array()) {
        return filters;
    }
    for (const Json& entry : args["filters"]) {
        if (!entry.is_object()) continue;
        FileDialogFilter filter{text_member(entry, "name"), {}};
        if (entry.contains("extensions") && entry["extensions"].is_array()) {
            for (const Json& extension : entry["extensions"]) {
                if (extension.is_string() && !extension.get<std::string>().empty()) {
                    filter.extensions.push_back(extension.get<std::string>());
                }
            }
        }
        if (!filter.extensions.empty()) filters.push_back(std::move(filter));
    }
    return filters;
}

void show_message(ShellState& state, PageCall& call) {
    MessageDialogRequest request;
    request.message = text_member(call.args, "message");
    request.title = text_member(call.args, "title", std::string(state.context.config.product_name));
    request.kind = text_member(call.args, "kind");
    request.question = bool_member(call.args, "question");
    request.ok_label = text_member(call.args, "okLabel", "OK");
    request.cancel_label = text_member(call.args, "cancelLabel", "Cancel");
    auto responder = std::make_shared<CallResponder>(std::move(call.responder));
    show_message_dialog(state.window, request,
                        [responder](bool confirmed) { responder->resolve(confirmed); });
}

void show_file(ShellState& state, PageCall& call, bool save) {
    FileDialogRequest request;
    request.save = save;
    request.directory = !save && bool_member(call.args, "directory");
    request.title = text_member(call.args, "title", std::string(state.context.config.product_name));
    if (const std::string path = text_member(call.args, "defaultPath"); !path.empty()) {
        request.default_path = path;
    }
    request.filters = filters_member(call.args);
    auto responder = std::make_shared<CallResponder>(std::move(call.responder));
    show_file_dialog(state.window, request, [responder](FileDialogResult result) {
        if (!result) {
            responder->reject(Json{{"message", result.error()}});
        } else if (*result) {
            responder->resolve(**result);
        } else {
            responder->resolve(nullptr);
        }
    });
}

void change_subscription(ShellState& state, PageCall& call, int change) {
    const std::string event = text_member(call.args, "event");
    int& count = state.listened_events[event];
    count = std::max(0, count + change);
    if (count == 0) state.listened_events.erase(event);
    call.responder.resolve(nullptr);
}

void emit_from_page(ShellState& state, PageCall& call) {
    const std::string event = text_member(call.args, "event");
    const Json payload = call.args.is_object() && call.args.contains("payload")
                             ? call.args["payload"]
                             : Json(nullptr);
    state.emit(event, payload);
    call.responder.resolve(nullptr);
}

// The target of "emit_to" names a window or web view by label; ours are both "main".
void emit_to_target(ShellState& state, PageCall& call) {
    const Json target =
        call.args.is_object() && call.args.contains("target") ? call.args["target"] : Json(nullptr);
    const std::string label = target.is_string()   ? target.get<std::string>()
                              : target.is_object() ? text_member(target, "label")
                                                   : std::string();
    if (label.empty() || label == state.context.config.window.label)
        emit_from_page(state, call);
    else
        call.responder.resolve(nullptr);
}

void run_path(ShellState& state, std::string_view operation, PageCall& call) {
    auto answer = run_path_operation(operation, call.args, system_known_folders(state));
    if (answer)
        call.responder.resolve(*answer);
    else
        call.responder.reject(answer.error());
}

bool run_app_operation(ShellState& state, std::string_view operation, PageCall& call) {
    const app::PackageDescription& package = state.context.package;
    if (operation == "name") {
        call.responder.resolve(std::string(package.name));
    } else if (operation == "version") {
        call.responder.resolve(package.version.text());
    } else if (operation == "identifier") {
        call.responder.resolve(std::string(state.context.config.identifier));
    } else if (operation == "shell_version") {
        call.responder.resolve(fmt::format("{}.{}.{}", webkit_get_major_version(),
                                           webkit_get_minor_version(), webkit_get_micro_version()));
    } else if (operation == "bundle_type") {
        call.responder.resolve(nullptr);  // a plain executable, not an installer's bundle
    } else if (operation == "supports_multiple_windows") {
        call.responder.resolve(false);
    } else if (operation == "register_listener" || operation == "remove_listener") {
        // The application's own events (resumed, reopened) never happen on this system.
        call.responder.resolve(nullptr);
    } else {
        return false;
    }
    return true;
}

// Runs the operation `operation` ("dialog|open"); false when the shell has no such operation.
bool run_operation(ShellState& state, std::string_view operation, PageCall& call) {
    const std::size_t bar = operation.find('|');
    const std::string_view service = operation.substr(0, bar);
    const std::string_view name = bar == std::string_view::npos ? "" : operation.substr(bar + 1);
    if (service == "app") return run_app_operation(state, name, call);
    if (service == "window") return run_window_operation(state, name, call);
    if (service == "webview") return run_webview_operation(state, name, call);
    if (service == "path") {
        run_path(state, name, call);
        return true;
    }
    if (operation == "resources|close") {
        call.responder.resolve(nullptr);  // the page is handed no shell resources to release
    } else if (operation == "event|listen") {
        change_subscription(state, call, +1);
    } else if (operation == "event|unlisten") {
        change_subscription(state, call, -1);
    } else if (operation == "event|emit") {
        emit_from_page(state, call);
    } else if (operation == "event|emit_to") {
        emit_to_target(state, call);
    } else if (operation == "dialog|message" && state.dialogs && state.window) {
        show_message(state, call);
    } else if (operation == "dialog|open" && state.dialogs && state.window) {
        show_file(state, call, false);
    } else if (operation == "dialog|save" && state.dialogs && state.window) {
        show_file(state, call, true);
    } else if (operation == "window-state|filename" && state.window_state_file) {
        call.responder.resolve(*state.window_state_file);
    } else if (operation == "window-state|restore_state" && state.window_state_file) {
        restore_window_state(state);
        call.responder.resolve(nullptr);
    } else if (operation == "window-state|save_window_state" && state.window_state_file) {
        save_window_state(state);
        call.responder.resolve(nullptr);
    } else {
        return false;
    }
    return true;
}

}  // namespace

void handle_plugin_call(ShellState& state, PageCall call) {
    const std::string_view label = state.context.config.window.label;
    if (!state.context.access.allows(call.name, label, true)) {
        log::warn(shell_log_target, "Refused {} for the window {}", call.name, label);
        call.responder.reject(fmt::format("{} not allowed", call.name));
        return;
    }
    const std::string_view operation = std::string_view(call.name).substr(7);
    if (!run_operation(state, operation, call)) {
        call.responder.reject(fmt::format("{} not available in this shell", call.name));
    }
}

}  // namespace tovrin::shell
