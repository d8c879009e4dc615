// Closing the main window so the page sees it go: the web view is asked to close first
// (WebKit's try-close runs the page's `beforeunload` handlers, where the page writes what it has
// not stored yet, such as the modlist builder's draft), and the window is destroyed once the web
// view agrees. A page that never answers (a hung or ended web process) does not keep the window
// open: after a grace period it is destroyed all the same. Once the window is gone the
// application's last window has closed and its main loop ends.
// Main thread.
#include "app/logging/log.h"
#include "app/shell/shell_state.h"

namespace tovrin::shell {

namespace {

constexpr unsigned page_close_grace_ms = 3000;

void destroy_window(ShellState& state) {
    if (state.close_grace_source != 0) {
        g_source_remove(state.close_grace_source);
        state.close_grace_source = 0;
    }
    if (state.window) gtk_widget_destroy(GTK_WIDGET(state.window));
}

void on_page_closed(WebKitWebView*, gpointer self) {
    auto& state = *static_cast<ShellState*>(self);
    log::debug(shell_log_target, "The page agreed to close");
    destroy_window(state);
}

gboolean on_close_grace_over(gpointer self) {
    auto& state = *static_cast<ShellState*>(self);
    state.close_grace_source = 0;
    log::warn(shell_log_target, "The page did not answer the close within {} ms; closing anyway",
              page_close_grace_ms);
    destroy_window(state);
    return G_SOURCE_REMOVE;
}

}  // namespace

void connect_page_close(ShellState& state, WebKitWebView* view) {
    g_signal_connect(view, "close", G_CALLBACK(on_page_closed), &state);
}

bool close_main_window(ShellState& state) {
    if (!state.window || !state.view) return false;
    if (state.close_grace_source != 0) return true;  // already asked; the page answers once
    save_window_state(state);
    state.close_grace_source = g_timeout_add(page_close_grace_ms, on_close_grace_over, &state);
    webkit_web_view_try_close(state.view);
    return true;
}

}  // namespace tovrin::shell
