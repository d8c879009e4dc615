// The window-state service: the main window's size, position, maximised, visible, decoration
// and fullscreen state are saved to the window-state file (shortly after they change, and when
// the window closes or the manager ends) and restored when the window is created. A saved
// position is used only when it lies on one of the screens now attached, and a saved size never
// goes below the window's minimum. A window saved as hidden is still shown: the manager has no
// other way to bring it up. Main thread.
#include <algorithm>

#include "app/logging/log.h"
#include "app/shell/shell_state.h"

namespace tovrin::shell {

namespace {

constexpr guint save_delay_ms = 1000;

bool on_some_monitor(GtkWindow* window, int x, int y, int width, int height) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    const int monitors = gdk_display_get_n_monitors(display);
    const GdkRectangle wanted{x, y, std::max(width, 1), std::max(height, 1)};
    for (int i = 0; i < monitors; ++i) {
        GdkRectangle area;
        gdk_monitor_get_geometry(gdk_display_get_monitor(display, i), &area);
        if (gdk_rectangle_intersect(&wanted, &area, nullptr)) return true;
    }
    return false;
}

std::filesystem::path file_of(const ShellState& state) {
    return window_state_path(*state.window_state_file);
}

bool window_is(GtkWindow* window, GdkWindowState flag) {
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    return gdk_window && (gdk_window_get_state(gdk_window) & flag);
}

gboolean save_later(gpointer self) {
    auto& state = *static_cast<ShellState*>(self);
    state.window_save_source = 0;
    save_window_state(state);
    return G_SOURCE_REMOVE;
}

void schedule_save(ShellState& state) {
    if (state.window_save_source) g_source_remove(state.window_save_source);
    state.window_save_source = g_timeout_add(save_delay_ms, save_later, &state);
}

gboolean on_configure(GtkWidget* widget, GdkEvent*, gpointer self) {
    auto& state = *static_cast<ShellState*>(self);
    GtkWindow* window = GTK_WINDOW(widget);
    if (!window_is(window, static_cast<GdkWindowState>(GDK_WINDOW_STATE_MAXIMIZED |
                                                       GDK_WINDOW_STATE_FULLSCREEN))) {
        int width = 0, height = 0, x = 0, y = 0;
        gtk_window_get_size(window, &width, &height);
        gtk_window_get_position(window, &x, &y);
        state.window_geometry.width = width;
        state.window_geometry.height = height;
        state.window_geometry.x = x;
        state.window_geometry.y = y;
    }
    schedule_save(state);
    return FALSE;
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState*, gpointer self) {
    schedule_save(*static_cast<ShellState*>(self));
    return FALSE;
}

}  // namespace

void restore_window_state(ShellState& state) {
    if (!state.window_state_file || !state.window) return;
    const WindowStates states = load_window_states(file_of(state));
    const auto it = states.find(state.context.config.window.label);
    if (it == states.end()) return;
    const WindowState& saved = it->second;
    const app::WindowConfig& config = state.context.config.window;
    GtkWindow* window = state.window;
    if (saved.width && saved.height) {
        const int width = std::max(*saved.width, config.min_width);
        const int height = std::max(*saved.height, config.min_height);
        if (gtk_widget_get_realized(GTK_WIDGET(window))) {
            gtk_window_resize(window, width, height);
        } else {
            gtk_window_set_default_size(window, width, height);
        }
        state.window_geometry.width = width;
        state.window_geometry.height = height;
    }
    if (saved.x && saved.y &&
        on_some_monitor(window, *saved.x, *saved.y, saved.width.value_or(config.width),
                        saved.height.value_or(config.height))) {
        gtk_window_move(window, *saved.x, *saved.y);
        state.window_geometry.x = saved.x;
        state.window_geometry.y = saved.y;
    }
    gtk_window_set_decorated(window, saved.decorated);
    if (saved.maximized) {
        gtk_window_maximize(window);
    } else {
        gtk_window_unmaximize(window);
    }
    if (saved.fullscreen) {
        gtk_window_fullscreen(window);
    } else {
        gtk_window_unfullscreen(window);
    }
}

void track_window_state(ShellState& state) {
    if (!state.window_state_file || !state.window) return;
    g_signal_connect(state.window, "configure-event", G_CALLBACK(on_configure), &state);
    g_signal_connect(state.window, "window-state-event", G_CALLBACK(on_window_state), &state);
}

void save_window_state(ShellState& state) {
    if (!state.window_state_file || !state.window) return;
    if (state.window_save_source) {
        g_source_remove(state.window_save_source);
        state.window_save_source = 0;
    }
    WindowState current = state.window_geometry;
    GtkWindow* window = state.window;
    current.maximized = window_is(window, GDK_WINDOW_STATE_MAXIMIZED);
    current.fullscreen = window_is(window, GDK_WINDOW_STATE_FULLSCREEN);
    current.decorated = gtk_window_get_decorated(window);
    current.visible = gtk_widget_get_visible(GTK_WIDGET(window));
    const std::filesystem::path path = file_of(state);
    WindowStates states = load_window_states(path);
    states[std::string(state.context.config.window.label)] = current;
    const Status saved = save_window_states(path, states);
    if (!saved) {
        log::warn(shell_log_target, "Could not save the window state: {}",
                  display_core_error(saved.error()));
    }
}

}  // namespace tovrin::shell
