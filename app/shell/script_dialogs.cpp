// The page's `window.alert` and `window.confirm` as native message boxes: an alert with OK, a
// confirmation with Cancel and OK whose answer is true for OK. The page waits for the answer as
// it always does for these; the box itself is shown like every other dialog of the shell. Other
// script dialogs (prompt, leaving the page) keep the web view's own. Main thread.
#include "app/shell/dialogs.h"
#include "app/shell/shell_state.h"

namespace tovrin::shell {

namespace {

gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
    auto& state = *static_cast<ShellState*>(self);
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    if (type != WEBKIT_SCRIPT_DIALOG_ALERT && type != WEBKIT_SCRIPT_DIALOG_CONFIRM) return FALSE;
    MessageDialogRequest request;
    request.message = webkit_script_dialog_get_message(dialog);
    request.title = std::string(state.context.config.product_name);
    request.question = type == WEBKIT_SCRIPT_DIALOG_CONFIRM;
    webkit_script_dialog_ref(dialog);
    show_message_dialog(state.window, request, [dialog, type](bool confirmed) {
        if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM) {
            webkit_script_dialog_confirm_set_confirmed(dialog, confirmed);
        }
        webkit_script_dialog_close(dialog);
        webkit_script_dialog_unref(dialog);
    });
    return TRUE;
}

}  // namespace

void connect_script_dialogs(ShellState& state, WebKitWebView* view) {
    g_signal_connect(view, "script-dialog", G_CALLBACK(on_script_dialog), &state);
}

}  // namespace tovrin::shell
