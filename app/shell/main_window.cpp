// The main window: a GTK application window with the web view, built from the window
// configuration, restored by the window-state service, showing the embedded front end.
//
// The web view comes first: `start_page` creates it and starts loading the page as soon as the
// shell knows it is the running manager, so the web process starts and reads the page while the
// event loop starts and the window is built; `create_main_window` then puts that view into the
// window (or starts it then, when nothing has yet).
//
// The web view's data (the page's local storage among it) lives in the user's data folder under
// the application identifier, so it survives restarts; the web content runs in WebKit's sandbox.
// Main thread.
#include <optional>
#include <string>

#include "app/logging/log.h"
#include "app/shell/page_script.h"
#include "app/shell/shell_state.h"

namespace tovrin::shell {

namespace {

std::string user_folder(const char* base, std::string_view identifier) {
    return (std::filesystem::path(base) / identifier).string();
}

WebKitWebContext* create_web_context(ShellState& state) {
    const std::string_view id = state.context.config.identifier;
    const std::string data_dir = user_folder(g_get_user_data_dir(), id);
    const std::string cache_dir = user_folder(g_get_user_cache_dir(), id);
    WebKitWebsiteDataManager* data =
        webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                        "base-cache-directory", cache_dir.c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    webkit_web_context_set_sandbox_enabled(context, TRUE);
    webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    register_page_scheme(state, context);
    return context;
}

WebKitUserContentManager* create_content_manager(ShellState& state) {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    connect_page_bridge(state, content);
    const std::string own_pages = std::string(page_origin) + "/*";
    const char* allow_list[] = {own_pages.c_str(), nullptr};
    const std::string source = page_shell_script(state.call_token, state.opener);
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
    if (!state.test_hooks.extra_user_script.empty()) {
        WebKitUserScript* extra = webkit_user_script_new(
            state.test_hooks.extra_user_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, allow_list, nullptr);
        webkit_user_content_manager_add_script(content, extra);
        webkit_user_script_unref(extra);
    }
    return content;
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto& state = *static_cast<ShellState*>(self);
    if (event == WEBKIT_LOAD_COMMITTED) {
        state.listened_events.clear();  // a new document has no listeners yet
    } else if (event == WEBKIT_LOAD_FINISHED) {
        const char* uri = webkit_web_view_get_uri(view);
        log::debug(shell_log_target, "Page loaded: {}", uri ? uri : "");
    }
}

void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer) {
    log::error(shell_log_target, "The page's web process ended ({})",
               reason == WEBKIT_WEB_PROCESS_CRASHED ? "crashed" : "out of memory");
}

WebKitWebView* create_web_view(ShellState& state) {
    WebKitWebContext* web_context = create_web_context(state);
    WebKitUserContentManager* content = create_content_manager(state);
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    // The page is a flat 2D interface: software drawing is quick for it, and without the GPU
    // compositor the first content comes about half a second sooner and the web process needs
    // about 100 MB less.
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    webkit_settings_set_enable_write_console_messages_to_stdout(
        settings, state.test_hooks.console_to_standard_output);
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context,
                                              "user-content-manager", content, "settings", settings,
                                              nullptr));
    g_object_unref(settings);
    g_object_unref(content);
    g_object_unref(web_context);
    connect_navigation_policy(state, view);
    if (state.context.config.window.drag_drop_enabled) connect_file_drop(state, view);
    if (state.dialogs) connect_script_dialogs(state, view);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &state);
    g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), &state);
    connect_page_close(state, view);
    return view;
}

std::optional<GdkRGBA> background_colour(const ShellState& state) {
    GdkRGBA colour;
    if (state.background.empty() || !gdk_rgba_parse(&colour, state.background.c_str())) {
        return std::nullopt;
    }
    return colour;
}

// The saved theme's background on the window, from its first frame on (the view has it already).
void paint_window_background(const ShellState& state, GtkWindow* window) {
    const std::optional<GdkRGBA> colour = background_colour(state);
    if (!colour) return;
    GtkCssProvider* provider = gtk_css_provider_new();
    gchar* text = gdk_rgba_to_string(&*colour);
    const std::string css = std::string("window { background-color: ") + text + "; }";
    g_free(text);
    if (gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr)) {
        gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(window)),
                                       GTK_STYLE_PROVIDER(provider),
                                       GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    }
    g_object_unref(provider);
}

void set_window_icons(const ShellState& state, GtkWindow* window) {
    GList* icons = nullptr;
    for (const std::string& png : state.context.window_icons) {
        GError* error = nullptr;
        GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", &error);
        if (loader &&
            gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(),
                                    &error) &&
            gdk_pixbuf_loader_close(loader, &error)) {
            if (GdkPixbuf* image = gdk_pixbuf_loader_get_pixbuf(loader)) {
                icons = g_list_append(icons, g_object_ref(image));
            }
        } else {
            log::warn(shell_log_target,
                      "failed to load the default window icon from the application icon "
                      "resource: {}",
                      error ? error->message : "unknown error");
            if (loader) gdk_pixbuf_loader_close(loader, nullptr);
        }
        g_clear_error(&error);
        if (loader) g_object_unref(loader);
    }
    if (icons) {
        gtk_window_set_default_icon_list(icons);
        gtk_window_set_icon_list(window, icons);
    }
    g_list_free_full(icons, g_object_unref);
}

// The player closes the window: the page is asked first, and the window goes once it agrees.
gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self) {
    auto& state = *static_cast<ShellState*>(self);
    if (close_main_window(state)) return TRUE;  // destroyed later
    save_window_state(state);
    return FALSE;
}

void on_destroy(GtkWidget*, gpointer self) {
    auto& state = *static_cast<ShellState*>(self);
    if (state.close_grace_source != 0) {
        g_source_remove(state.close_grace_source);
        state.close_grace_source = 0;
    }
    state.window = nullptr;
    state.view = nullptr;
}

}  // namespace

void start_page(ShellState& state) {
    if (state.view) return;
    // The shell holds the view until the window takes it.
    state.view = WEBKIT_WEB_VIEW(g_object_ref_sink(create_web_view(state)));
    if (const std::optional<GdkRGBA> colour = background_colour(state)) {
        webkit_web_view_set_background_color(state.view, &*colour);
    }
    const std::string url =
        std::string(page_origin) + "/" + std::string(state.context.config.window.url);
    webkit_web_view_load_uri(state.view, url.c_str());
}

void create_main_window(ShellState& state) {
    const app::WindowConfig& config = state.context.config.window;
    GtkWindow* window = GTK_WINDOW(gtk_application_window_new(state.application));
    const std::string title(config.title);
    gtk_window_set_title(window, title.c_str());
    gtk_window_set_default_size(window, config.width, config.height);
    GdkGeometry minimum{};
    minimum.min_width = config.min_width;
    minimum.min_height = config.min_height;
    gtk_window_set_geometry_hints(window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(window, config.resizable);
    gtk_window_set_decorated(window, config.decorations);
    set_window_icons(state, window);

    state.window = window;
    start_page(state);
    paint_window_background(state, window);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(state.view));
    g_object_unref(state.view);  // the window holds it from now on
    g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), &state);
    g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), &state);
    restore_window_state(state);
    track_window_state(state);

    gtk_widget_show_all(GTK_WIDGET(window));
    gtk_window_present(window);
}

}  // namespace tovrin::shell
