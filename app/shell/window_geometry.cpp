// The window-state service: the main window's size, position, maximised, visible, decoration
// and fullscreen state are saved to the window-state file (shortly after they change, and when
// the window closes or the manager ends) and restored when the window is created. A saved
// position is used only when it lies on one of the screens now attached; a saved size never goes
// below the window's minimum nor beyond the work area of the screen the window opens on, and the
// window is kept inside that area. A window saved as hidden is still shown: the manager has no
// other way to bring it up. Main thread.
#include <algorithm>

#include "app/logging/log.h"
#include "app/shell/shell_state.h"
#include "app/shell/window_fit.h"

namespace tovrin::shell {

namespace {

constexpr guint save_delay_ms = 1000;

// The screen most of the window at (x, y) lies on, or none when it lies on no attached screen.
GdkMonitor* monitor_under(GtkWindow* window, int x, int y, int width, int height) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    const int monitors = gdk_display_get_n_monitors(display);
    const GdkRectangle wanted{x, y, std::max(width, 1), std::max(height, 1)};
    GdkMonitor* best = nullptr;
    long best_area = 0;
    for (int i = 0; i < monitors; ++i) {
        GdkMonitor* monitor = gdk_display_get_monitor(display, i);
        GdkRectangle area, common;
        gdk_monitor_get_geometry(monitor, &area);
        if (!gdk_rectangle_intersect(&wanted, &area, &common)) continue;
        const long shared = static_cast<long>(common.width) * common.height;
        if (shared > best_area) {
            best = monitor;
            best_area = shared;
        }
    }
    return best;
}

// Where a window without a usable saved position opens: the primary screen, else the first.
GdkMonitor* default_monitor(GtkWindow* window) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
    if (GdkMonitor* primary = gdk_display_get_primary_monitor(display)) return primary;
    return gdk_display_get_n_monitors(display) > 0 ? gdk_display_get_monitor(display, 0) : nullptr;
}

ScreenArea work_area(GdkMonitor* monitor) {
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    return {area.x, area.y, area.width, area.height};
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
    WindowBox box{std::max(saved.width.value_or(config.width), config.min_width),
                  std::max(saved.height.value_or(config.height), config.min_height),
                  std::nullopt, std::nullopt};
    GdkMonitor* screen = nullptr;
    if (saved.x && saved.y) {
        screen = monitor_under(window, *saved.x, *saved.y, box.width, box.height);
        if (screen) {
            box.x = saved.x;
            box.y = saved.y;
        }
    }
    if (!screen) screen = default_monitor(window);
    if (screen) box = fit_on_screen(box, work_area(screen), config.min_width, config.min_height);
    if (saved.width && saved.height) {
        if (gtk_widget_get_realized(GTK_WIDGET(window))) {
            gtk_window_resize(window, box.width, box.height);
        } else {
            gtk_window_set_default_size(window, box.width, box.height);
        }
        state.window_geometry.width = box.width;
        state.window_geometry.height = box.height;
    }
    if (box.x && box.y) {
        gtk_window_move(window, *box.x, *box.y);
        state.window_geometry.x = box.x;
        state.window_geometry.y = box.y;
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
