// Files dragged over and dropped on the web view reach the page as "tovrin://drag-drop" events
// {kind, paths, position} with the files' real local paths (the page itself only sees names).
// Only drags that carry local files count; drags inside the page are left to the page. The web
// view still gets every drag signal, so the page's own drop handling keeps working, and a dropped
// file never becomes a navigation (the navigation policy refuses file addresses).
//
// GTK ends every drop with "drag-leave" just before "drag-drop", so a leave is held back for one
// main-loop turn and dropped when the drop follows. The web view asks for the dragged data while
// the pointer moves; a drop whose data has not arrived yet is sent once it does. Main thread.
#include "app/shell/page_script.h"
#include "app/shell/shell_state.h"

namespace tovrin::shell {

namespace {

using Json = nlohmann::ordered_json;

void send(ShellState& state, std::string_view kind) {
    Json payload = Json::object();
    payload["kind"] = kind;
    payload["paths"] = state.drag.paths;
    if (state.drag.position) {
        const double zoom = state.view ? webkit_web_view_get_zoom_level(state.view) : 1.0;
        const double scale = zoom > 0 ? zoom : 1.0;
        payload["position"] = {{"x", state.drag.position->first / scale},
                               {"y", state.drag.position->second / scale}};
    } else {
        payload["position"] = nullptr;
    }
    state.emit(drag_drop_event_name, payload);
}

void reset(ShellState& state) {
    if (state.drag.leave_source) g_source_remove(state.drag.leave_source);
    state.drag = DragState{};
}

std::vector<std::string> local_paths(GtkSelectionData* data) {
    std::vector<std::string> paths;
    gchar** uris = gtk_selection_data_get_uris(data);
    if (!uris) return paths;
    for (gchar** uri = uris; *uri; ++uri) {
        gchar* filename = g_filename_from_uri(*uri, nullptr, nullptr);
        if (!filename) continue;
        gchar* utf8 = g_filename_to_utf8(filename, -1, nullptr, nullptr, nullptr);
        if (utf8) paths.emplace_back(utf8);
        g_free(utf8);
        g_free(filename);
    }
    g_strfreev(uris);
    return paths;
}

void on_data_received(GtkWidget*, GdkDragContext*, gint x, gint y, GtkSelectionData* data, guint,
                      guint, gpointer self) {
    auto& state = *static_cast<ShellState*>(self);
    std::vector<std::string> paths = local_paths(data);
    if (paths.empty()) return;
    state.drag.paths = std::move(paths);
    if (!state.drag.position) state.drag.position = std::make_pair(double(x), double(y));
    if (!state.drag.entered) {
        state.drag.entered = true;
        send(state, "enter");
    }
    if (state.drag.drop_pending) {
        send(state, "drop");
        reset(state);
    }
}

gboolean on_motion(GtkWidget*, GdkDragContext*, gint x, gint y, guint, gpointer self) {
    auto& state = *static_cast<ShellState*>(self);
    if (state.drag.leave_source) {
        g_source_remove(state.drag.leave_source);
        state.drag.leave_source = 0;
    }
    state.drag.drop_pending = false;  // a drop whose data never came was no drag of files
    const auto position = std::make_pair(double(x), double(y));
    const bool moved = state.drag.position != position;
    state.drag.position = position;
    if (state.drag.entered && moved) send(state, "over");
    return FALSE;  // the web view handles the motion too
}

gboolean send_leave(gpointer self) {
    auto& state = *static_cast<ShellState*>(self);
    state.drag.leave_source = 0;
    const bool entered = state.drag.entered;
    reset(state);
    if (entered) send(state, "leave");
    return G_SOURCE_REMOVE;
}

void on_leave(GtkWidget*, GdkDragContext*, guint, gpointer self) {
    auto& state = *static_cast<ShellState*>(self);
    if (!state.drag.leave_source) state.drag.leave_source = g_idle_add(send_leave, self);
}

gboolean on_drop(GtkWidget*, GdkDragContext*, gint x, gint y, guint, gpointer self) {
    auto& state = *static_cast<ShellState*>(self);
    if (state.drag.leave_source) {
        g_source_remove(state.drag.leave_source);
        state.drag.leave_source = 0;
    }
    state.drag.position = std::make_pair(double(x), double(y));
    if (state.drag.paths.empty()) {
        state.drag.drop_pending = true;  // sent when the data arrives
    } else {
        send(state, "drop");
        reset(state);
    }
    return FALSE;  // the page's own drop event still fires
}

}  // namespace

void connect_file_drop(ShellState& state, WebKitWebView* view) {
    g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data_received), &state);
    g_signal_connect(view, "drag-motion", G_CALLBACK(on_motion), &state);
    g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), &state);
    g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), &state);
}

}  // namespace tovrin::shell
