// What the page may read of its window and web view ("plugin:window|…", "plugin:webview|…"):
// position, size, scale factor, state flags, title, theme, monitors and the cursor, and the
// title bar's maximize toggle. Positions and sizes are physical pixels ({x, y} and
// {width, height}), as the page multiplies nothing itself. The shell has one window and one web
// view, both labelled "main". Main thread.
#include <cctype>
#include <string>

#include "app/shell/shell_state.h"

namespace tovrin::shell {

namespace {

using Json = nlohmann::ordered_json;

// Answers the page by asking GTK and GDK at the moment of the call; nothing is cached. The two
// `run_…_operation` functions are the way in: they check that the widgets exist, hand the
// operation name to a chain of comparisons and resolve the call when the name was known. An
// unknown name returns false with the call still unanswered, so the caller can deal with it. GTK
// counts in logical pixels, so coordinates are multiplied by a scale factor on the way out. The
// known folders at the end are separate and need no window.
constexpr std::string_view main_label = "main";

// Takes logical pixels and gives physical ones: (100, 50) at scale 2 becomes {"x": 200, "y": 100}.
// Callers must pass unscaled values, or the factor is applied twice.
Json position(int x, int y, int scale) { return Json{{"x", x * scale}, {"y", y * scale}}; }
Json size(int width, int height, int scale) {
    return Json{{"width", width * scale}, {"height", height * scale}};
}

// GTK 3 reports whole factors only, so the products stay integers. `state.window` must not be
// null; the entry points below check that before any helper runs.
int scale_of(ShellState& state) { return gtk_widget_get_scale_factor(GTK_WIDGET(state.window)); }

// A window that is not realised yet has no GDK window. It then counts as having no flags, so the
// fullscreen, minimised and always-on-top answers are false.
GdkWindowState window_flags(ShellState& state) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(state.window));
    return gdk ? gdk_window_get_state(gdk) : GdkWindowState(0);
}

bool has_flag(ShellState& state, GdkWindowState flag) { return (window_flags(state) & flag) != 0; }

Json monitor_json(GdkMonitor* monitor) {
    // Callers pass GDK's result straight in, and GDK may have no monitor to give, for instance no
    // primary one. The page then gets null.
    if (!monitor) return nullptr;
    GdkRectangle area{}, work{};
    gdk_monitor_get_geometry(monitor, &area);
    gdk_monitor_get_workarea(monitor, &work);
    // The monitor's own factor, which may differ from that of the window's monitor. A logical 1920
    // by 1080 at factor 2 is reported as 3840 by 2160.
    const int scale = gdk_monitor_get_scale_factor(monitor);
    // The model may be null, and a string must not be built from a null pointer, so that case
    // becomes JSON null.
    const char* model = gdk_monitor_get_model(monitor);
    return Json{{"name", model ? Json(model) : Json(nullptr)},
                {"size", size(area.width, area.height, scale)},
                {"position", position(area.x, area.y, scale)},
                {"workArea",
                 {{"position", position(work.x, work.y, scale)},
                  {"size", size(work.width, work.height, scale)}}},
                {"scaleFactor", scale}};
}

// The origin of the content area on the screen, without the window manager's frame. Before the
// window is realised the answer is 0, 0.
Json inner_position(ShellState& state) {
    int x = 0, y = 0;
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(state.window));
    if (gdk) gdk_window_get_origin(gdk, &x, &y);
    return position(x, y, scale_of(state));
}

Json outer_position(ShellState& state) {
    GdkRectangle frame{};
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(state.window));
    // The extents include the frame the window manager draws, so this can lie above and to the
    // left of the inner position.
    if (gdk) gdk_window_get_frame_extents(gdk, &frame);
    return position(frame.x, frame.y, scale_of(state));
}

Json inner_size(ShellState& state) {
    // The web view is the content the page lives in, so its size is preferred; the window stands
    // in while there is no view. A view of 1000 by 700 at scale 2 gives 2000 by 1400. The casts
    // only drop the const that GTK's getters do not accept.
    const GtkWidget* content = state.view ? GTK_WIDGET(state.view) : GTK_WIDGET(state.window);
    return size(gtk_widget_get_allocated_width(const_cast<GtkWidget*>(content)),
                gtk_widget_get_allocated_height(const_cast<GtkWidget*>(content)), scale_of(state));
}

Json outer_size(ShellState& state) {
    GdkRectangle frame{};
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(state.window));
    if (gdk) gdk_window_get_frame_extents(gdk, &frame);
    return size(frame.width, frame.height, scale_of(state));
}

// "dark" when the GTK settings ask for a dark theme or name a dark one, else "light".
std::string theme_of(ShellState& state) {
    GtkSettings* settings = gtk_widget_get_settings(GTK_WIDGET(state.window));
    gboolean prefer_dark = FALSE;
    gchar* theme_name = nullptr;
    // The string comes back as a copy that belongs to the caller, hence the `g_free` after it is
    // copied. The list of names must end with a null pointer.
    g_object_get(settings, "gtk-application-prefer-dark-theme", &prefer_dark, "gtk-theme-name",
                 &theme_name, nullptr);
    std::string name = theme_name ? theme_name : "";
    g_free(theme_name);
    // The cast to unsigned char is needed because `tolower` is undefined for negative values,
    // which bytes outside ASCII can be.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The `||` binds tighter than the `?`, so either condition is enough. Without the preference,
    // "Adwaita-dark" gives "dark" and "Adwaita" gives "light".
    return prefer_dark || name.find("dark") != std::string::npos ? "dark" : "light";
}

// Each step may yield null, for example on a seat without a pointer; the position then stays 0, 0.
Json cursor_position(ShellState& state) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(state.window));
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    int x = 0, y = 0;
    if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
    return position(x, y, scale_of(state));
}

Json monitor_at_point(ShellState& state, const Json& args) {
    // A missing or non-numeric argument counts as 0. `contains` has to come before the lookup,
    // since indexing a const object with an absent key is undefined.
    const auto number = [&](const char* name) {
        return args.is_object() && args.contains(name) && args[name].is_number()
                   ? args[name].get<double>()
                   : 0.0;
    };
    const int scale = scale_of(state);
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(state.window));
    // The page sends physical pixels and GDK expects logical ones, so this divides where the other
    // helpers multiply: x = 3000 at scale 2 asks for 1500. Fractions are cut off. For a point
    // outside all monitors GDK picks a nearby one.
    return monitor_json(gdk_display_get_monitor_at_point(
        display, static_cast<int>(number("x") / scale), static_cast<int>(number("y") / scale)));
}

Json all_monitors(ShellState& state) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(state.window));
    // Made an array explicitly, because a default JSON value is null and an empty list would reach
    // the page as null.
    Json monitors = Json::array();
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i)
        monitors.push_back(monitor_json(gdk_display_get_monitor(display, i)));
    return monitors;
}

void toggle_maximize(ShellState& state) {
    // A window of fixed size is left as it is, in line with `is_maximizable`, which answers from
    // the same property. The calls below are requests to the window manager, so `is_maximized` may
    // change only a little later.
    if (!gtk_window_get_resizable(state.window)) return;
    if (gtk_window_is_maximized(state.window))
        gtk_window_unmaximize(state.window);
    else
        gtk_window_maximize(state.window);
}

// The answer to one window operation; null JSON with `known` false for a name it does not know.
Json window_answer(ShellState& state, std::string_view op, const Json& args, bool& known) {
    // Set first and cleared only after the last comparison, so every branch can simply return its
    // answer. A new operation has to be placed above that point.
    known = true;
    GtkWindow* window = state.window;
    GtkWidget* widget = GTK_WIDGET(window);
    if (op == "get_all_windows") return Json::array({main_label});
    if (op == "scale_factor") return scale_of(state);
    if (op == "inner_position") return inner_position(state);
    if (op == "outer_position") return outer_position(state);
    if (op == "inner_size") return inner_size(state);
    if (op == "outer_size") return outer_size(state);
    if (op == "is_fullscreen") return has_flag(state, GDK_WINDOW_STATE_FULLSCREEN);
    if (op == "is_minimized") return has_flag(state, GDK_WINDOW_STATE_ICONIFIED);
    // GTK's gboolean is an int; without the conversion the page would receive 1 or 0 in place of
    // true or false.
    if (op == "is_maximized") return bool(gtk_window_is_maximized(window));
    if (op == "is_focused") return bool(gtk_window_is_active(window));
    if (op == "is_decorated") return bool(gtk_window_get_decorated(window));
    // GTK 3 has no separate property for maximising, so both names answer from resizability.
    if (op == "is_resizable" || op == "is_maximizable")
        return bool(gtk_window_get_resizable(window));
    if (op == "is_minimizable") return true;  // GTK windows can always be iconified
    if (op == "is_closable") return bool(gtk_window_get_deletable(window));
    if (op == "is_visible") return bool(gtk_widget_get_visible(widget));
    if (op == "is_enabled") return bool(gtk_widget_get_sensitive(widget));
    if (op == "is_always_on_top") return has_flag(state, GDK_WINDOW_STATE_ABOVE);
    if (op == "is_visible_on_all_workspaces") return has_flag(state, GDK_WINDOW_STATE_STICKY);
    if (op == "is_content_protected") return false;  // X11 and Wayland offer no such protection
    if (op == "title") {
        const char* title = gtk_window_get_title(window);
        return std::string(title ? title : "");
    }
    if (op == "current_monitor") {
        // Without a GDK window there is nothing to locate, so an unrealised window has no current
        // monitor and the answer is null.
        GdkWindow* gdk = gtk_widget_get_window(widget);
        return gdk ? monitor_json(
                         gdk_display_get_monitor_at_window(gtk_widget_get_display(widget), gdk))
                   : Json(nullptr);
    }
    if (op == "primary_monitor")
        return monitor_json(gdk_display_get_primary_monitor(gtk_widget_get_display(widget)));
    if (op == "monitor_from_point") return monitor_at_point(state, args);
    if (op == "available_monitors") return all_monitors(state);
    if (op == "cursor_position") return cursor_position(state);
    if (op == "theme") return theme_of(state);
    // Null is the real answer here: `known` stays true, so the call is still resolved.
    if (op == "internal_toggle_maximize") {
        toggle_maximize(state);
        return nullptr;
    }
    known = false;
    return nullptr;
}

Json webview_answer(ShellState& state, std::string_view op, bool& known) {
    known = true;
    // The extra pair of braces makes this a list holding one object: [{"label": "main",
    // "windowLabel": "main"}].
    if (op == "get_all_webviews")
        return Json::array({{{"label", main_label}, {"windowLabel", main_label}}});
    GtkWidget* view = GTK_WIDGET(state.view);
    const int scale = scale_of(state);
    if (op == "webview_position") {
        // The allocation is relative to the containing window, not to the screen, unlike the
        // window positions above.
        GtkAllocation allocation{};
        gtk_widget_get_allocation(view, &allocation);
        return position(allocation.x, allocation.y, scale);
    }
    if (op == "webview_size")
        return size(gtk_widget_get_allocated_width(view), gtk_widget_get_allocated_height(view),
                    scale);
    if (op == "internal_toggle_devtools") {
        // Only where the developer tools are switched on for this web view.
        WebKitSettings* settings = webkit_web_view_get_settings(state.view);
        // When the tools are switched off nothing opens, but the page still gets its null answer.
        if (webkit_settings_get_enable_developer_extras(settings)) {
            WebKitWebInspector* inspector = webkit_web_view_get_inspector(state.view);
            // An inspector in its own window is not attached yet does have a web view, so both are
            // tested to tell whether it is open.
            if (webkit_web_inspector_is_attached(inspector) ||
                webkit_web_inspector_get_web_view(inspector))
                webkit_web_inspector_close(inspector);
            else
                webkit_web_inspector_show(inspector);
        }
        return nullptr;
    }
    known = false;
    return nullptr;
}

}  // namespace

bool run_window_operation(ShellState& state, std::string_view operation, PageCall& call) {
    // The helpers use the window without checking it, so this test has to come first.
    if (!state.window) return false;
    bool known = false;
    Json answer = window_answer(state, operation, call.args, known);
    // Resolved only for a known name. On false the responder is untouched and the answer is left
    // to the caller.
    if (known) call.responder.resolve(answer);
    return known;
}

bool run_webview_operation(ShellState& state, std::string_view operation, PageCall& call) {
    // Both are needed: the view can exist before its window does, and the scale factor is read
    // from the window.
    if (!state.window || !state.view) return false;
    bool known = false;
    Json answer = webview_answer(state, operation, known);
    if (known) call.responder.resolve(answer);
    return known;
}

KnownFolders system_known_folders(const ShellState& state) {
    // GLib returns null for a folder the user has not configured, which becomes an empty text
    // here. The strings belong to GLib, so they are copied and not freed.
    const auto text = [](const char* value) { return std::string(value ? value : ""); };
    const auto special = [&](GUserDirectory directory) {
        return text(g_get_user_special_dir(directory));
    };
    KnownFolders folders;
    folders.home = text(g_get_home_dir());
    folders.config = text(g_get_user_config_dir());
    folders.data = text(g_get_user_data_dir());
    folders.cache = text(g_get_user_cache_dir());
    folders.runtime = text(g_get_user_runtime_dir());
    folders.temp = text(g_get_tmp_dir());
    // Comes from the process image that `build` records, so it is meaningful only after `build`.
    folders.executable_folder = state.process_image.executable.parent_path().string();
    folders.desktop = special(G_USER_DIRECTORY_DESKTOP);
    folders.documents = special(G_USER_DIRECTORY_DOCUMENTS);
    folders.downloads = special(G_USER_DIRECTORY_DOWNLOAD);
    folders.music = special(G_USER_DIRECTORY_MUSIC);
    folders.pictures = special(G_USER_DIRECTORY_PICTURES);
    folders.public_share = special(G_USER_DIRECTORY_PUBLIC_SHARE);
    folders.templates = special(G_USER_DIRECTORY_TEMPLATES);
    folders.videos = special(G_USER_DIRECTORY_VIDEOS);
    folders.identifier = std::string(state.context.config.identifier);
    return folders;
}

}  // namespace tovrin::shell
