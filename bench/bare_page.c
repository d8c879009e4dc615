/* The bare page bench/startup.py measures the manager against: a GTK 3 window holding a
 * WebKitGTK web view with the manager's own view settings (sandbox on, a data folder, software
 * drawing, frames handed to the window as bitmaps rather than through the DMABuf renderer, the
 * dark theme's background), serving one small page from a custom scheme. The page's
 * script asks one command over fetch ("POST /ipc/ping"), and when the answer comes it writes a few
 * lines of text, so the first content follows the first command as in the manager.
 *
 * Prints "command <seconds since the epoch>" on standard output when the command arrives, and ends
 * on SIGTERM. Built by the benchmark itself against the system's toolkit; not part of the manager.
 */
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <stdio.h>
#include <string.h>
#include <webkit2/webkit2.h>

static const char page_html[] =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>bare</title>"
    "<style>body{margin:0;background:#141b18;color:#e4ece6;font:15px sans-serif}"
    "p{margin:12px 24px}</style>"
    "<script type=\"module\" src=\"/page.js\"></script></head><body></body></html>";

static const char page_script[] =
    "const reply = await fetch('/ipc/ping', {method: 'POST', headers: {'Content-Type': "
    "'application/json'}, body: '{}'});\n"
    "const answer = await reply.json();\n"
    "for (let i = 0; i < 12; i++) {\n"
    "  const line = document.createElement('p');\n"
    "  line.textContent = `Line ${i + 1} of the bare page: ${answer.text}`;\n"
    "  document.body.append(line);\n"
    "}\n";

static const char ping_reply[] = "{\"text\":\"pong\"}";

static void finish(WebKitURISchemeRequest* request, const char* type, const char* body) {
    GBytes* bytes = g_bytes_new_static(body, strlen(body));
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, (gint64)g_bytes_get_size(bytes));
    webkit_uri_scheme_response_set_content_type(response, type);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type);
    soup_message_headers_append(headers, "Content-Security-Policy",
                                "default-src 'self'; style-src 'self' 'unsafe-inline'");
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

static void on_request(WebKitURISchemeRequest* request, gpointer unused) {
    (void)unused;
    const char* path = webkit_uri_scheme_request_get_path(request);
    if (path && strcmp(path, "/ipc/ping") == 0) {
        printf("command %.6f\n", (double)g_get_real_time() / 1e6);
        fflush(stdout);
        finish(request, "application/json", ping_reply);
    } else if (path && strcmp(path, "/page.js") == 0) {
        finish(request, "text/javascript; charset=utf-8", page_script);
    } else {
        finish(request, "text/html; charset=utf-8", page_html);
    }
}

static gboolean on_stop(gpointer unused) {
    (void)unused;
    gtk_main_quit();
    return G_SOURCE_REMOVE;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: bare_page DATA_FOLDER\n");
        return 2;
    }
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE); /* as the manager chooses */
    gtk_init(&argc, &argv);
    char* data_dir = g_build_filename(argv[1], "data", NULL);
    char* cache_dir = g_build_filename(argv[1], "cache", NULL);
    WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
        "base-data-directory", data_dir, "base-cache-directory", cache_dir, NULL);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
    webkit_web_context_set_sandbox_enabled(context, TRUE);
    webkit_web_context_register_uri_scheme(context, "bare", on_request, NULL, NULL);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "bare");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "bare");

    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    WebKitWebView* view = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, NULL));
    GdkRGBA background;
    gdk_rgba_parse(&background, "#141b18");
    webkit_web_view_set_background_color(view, &background);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "window { background-color: #141b18; }", -1, NULL);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    gtk_window_set_default_size(GTK_WINDOW(window), 1200, 800);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(view, "bare://localhost/");

    g_unix_signal_add(SIGTERM, on_stop, NULL);
    gtk_main();
    g_object_unref(settings);
    g_object_unref(context);
    g_object_unref(data);
    g_free(cache_dir);
    g_free(data_dir);
    return 0;
}
