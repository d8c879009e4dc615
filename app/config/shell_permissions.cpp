// The shell's permission catalogue: its core (application, event, image, menu, path, resources,
// tray, web view, window) and its dialog, opener and window-state services. Each operation gets
// an allow and a deny permission; each catalogue's `default` set is what a capability usually
// grants. The page reaches every operation as "plugin:<service>|<operation>".

#include "app/config/access_table.h"

namespace tovrin::app {

namespace {

// The core catalogue has no operations of its own, only the default sets of the nine core
// services. A new core service therefore needs its default named here as well as its catalogue in
// shell_permission_catalogue(). The dialog, opener and window-state sets are not part of this list
// and have to be granted by themselves.
PermissionCatalogue core_catalogue() {
    return {"core",
            "",
            {},
            {},
            {"core:app:default", "core:event:default", "core:image:default", "core:menu:default",
             "core:path:default", "core:resources:default", "core:tray:default",
             "core:webview:default", "core:window:default"},
            {}};
}

// The third and fourth values are the service's operations and those of its default set. `readers`
// serves as both the default and the start of the full list, so a default operation can't be
// missing from the operations.
PermissionCatalogue app_catalogue() {
    std::vector<std::string> readers = {"version",         "name",
                                        "shell_version",   "identifier",
                                        "bundle_type",     "register_listener",
                                        "remove_listener", "supports_multiple_windows"};
    std::vector<std::string> operations = readers;
    // These seven are added after the copy, so they are operations of the service but stay out of
    // its default. The split follows what the default grants, not strictly reading and writing:
    // registering a listener is in it, asking for the default window icon is not.
    for (const char* changer :
         {"app_show", "app_hide", "default_window_icon", "set_app_theme",
          "fetch_data_store_identifiers", "remove_data_store", "set_dock_visibility"})
        operations.emplace_back(changer);
    return {"core:app", "app", operations, readers, {}, {}};
}

// The same list is passed twice, so the default grants sending events as well as listening. An
// operation added to `all` joins the default at once; one that shouldn't needs a separate list, as
// in app_catalogue().
PermissionCatalogue event_catalogue() {
    std::vector<std::string> all = {"listen", "unlisten", "emit", "emit_to"};
    return {"core:event", "event", all, all, {}, {}};
}

// Every image operation is in the default, from_path included, so a capability with this set can
// name a file as an image's source.
PermissionCatalogue image_catalogue() {
    std::vector<std::string> all = {"new", "from_bytes", "from_path", "rgba", "size"};
    return {"core:image", "image", all, all, {}, {}};
}

// The default covers the whole menu service, changes included. The operation names must stay
// exact: "set_as_window_menu" and "set_as_windows_menu_for_app" differ by little but are two
// entries, each with its own permissions.
PermissionCatalogue menu_catalogue() {
    std::vector<std::string> all = {"new",
                                    "append",
                                    "prepend",
                                    "insert",
                                    "remove",
                                    "remove_at",
                                    "items",
                                    "get",
                                    "popup",
                                    "create_default",
                                    "set_as_app_menu",
                                    "set_as_window_menu",
                                    "text",
                                    "set_text",
                                    "is_enabled",
                                    "set_enabled",
                                    "set_accelerator",
                                    "set_as_windows_menu_for_app",
                                    "set_as_help_menu_for_app",
                                    "is_checked",
                                    "set_checked",
                                    "set_icon"};
    return {"core:menu", "menu", all, all, {}, {}};
}

// All eight path operations are in the default, so a page granted it can resolve directories as
// well as take path texts apart.
PermissionCatalogue path_catalogue() {
    std::vector<std::string> all = {"resolve_directory", "resolve", "normalize", "join",
                                    "dirname",           "extname", "basename",  "is_absolute"};
    return {"core:path", "path", all, all, {}, {}};
}

// The single operation appears twice because it is both the full list and the default. A second
// operation would have to be written into each list on its own.
PermissionCatalogue resources_catalogue() {
    return {"core:resources", "resources", {"close"}, {"close"}, {}, {}};
}

// As with the menu, the default holds the changing operations too: creating and removing a tray
// icon needs no permission beyond this set.
PermissionCatalogue tray_catalogue() {
    std::vector<std::string> all = {"new",
                                    "get_by_id",
                                    "remove_by_id",
                                    "set_icon",
                                    "set_menu",
                                    "set_tooltip",
                                    "set_title",
                                    "set_visible",
                                    "set_temp_dir_path",
                                    "set_icon_as_template",
                                    "set_show_menu_on_left_click",
                                    "rect"};
    return {"core:tray", "tray", all, all, {}, {}};
}

// Four operations form the default; the fourth toggles the developer tools and so is more than a
// query. The rest, from creating a web view to clearing its browsing data, must be granted one by
// one.
PermissionCatalogue webview_catalogue() {
    std::vector<std::string> readers = {"get_all_webviews", "webview_position", "webview_size",
                                        "internal_toggle_devtools"};
    std::vector<std::string> operations = readers;
    for (const char* changer :
         {"create_webview", "create_webview_window", "webview_close", "set_webview_size",
          "set_webview_position", "set_webview_focus", "set_webview_zoom", "webview_hide",
          "webview_show", "print", "reparent", "clear_all_browsing_data",
          "set_webview_background_color", "set_webview_auto_resize"})
        operations.emplace_back(changer);
    return {"core:webview", "webview", operations, readers, {}, {}};
}

// What the page may read of its window; everything that changes it is left out of the default,
// except the title bar's maximize toggle.
const std::vector<std::string>& window_readers() {
    // Built on the first call and shared by reference from then on. window_catalogue() uses it
    // twice, as the start of the operations and as the default set, so a name added here is
    // granted by default without any other change. "internal_toggle_maximize" is a different
    // operation from "toggle_maximize", which stays outside the default.
    static const std::vector<std::string> readers = {"get_all_windows",
                                                     "scale_factor",
                                                     "inner_position",
                                                     "outer_position",
                                                     "inner_size",
                                                     "outer_size",
                                                     "is_fullscreen",
                                                     "is_minimized",
                                                     "is_maximized",
                                                     "is_focused",
                                                     "is_decorated",
                                                     "is_resizable",
                                                     "is_maximizable",
                                                     "is_minimizable",
                                                     "is_closable",
                                                     "is_visible",
                                                     "is_enabled",
                                                     "is_always_on_top",
                                                     "is_visible_on_all_workspaces",
                                                     "is_content_protected",
                                                     "title",
                                                     "current_monitor",
                                                     "primary_monitor",
                                                     "monitor_from_point",
                                                     "available_monitors",
                                                     "cursor_position",
                                                     "theme",
                                                     "internal_toggle_maximize"};
    return readers;
}

PermissionCatalogue window_catalogue() {
    // A copy, since the names appended below must not reach the shared list; through a reference
    // they would all end up in the default set.
    std::vector<std::string> operations = window_readers();
    // A page needs an explicit grant for each of these, even for common title bar actions such as
    // "minimize", "close" and "start_dragging". Reading and changing are separate here:
    // "is_enabled" is in the default, "set_enabled" is not.
    for (const char* changer : {"create",
                                "center",
                                "request_user_attention",
                                "set_enabled",
                                "set_resizable",
                                "set_maximizable",
                                "set_minimizable",
                                "set_closable",
                                "set_title",
                                "maximize",
                                "unmaximize",
                                "toggle_maximize",
                                "minimize",
                                "unminimize",
                                "show",
                                "hide",
                                "close",
                                "destroy",
                                "set_decorations",
                                "set_shadow",
                                "set_effects",
                                "set_always_on_top",
                                "set_always_on_bottom",
                                "set_visible_on_all_workspaces",
                                "set_content_protected",
                                "set_size",
                                "set_min_size",
                                "set_max_size",
                                "set_size_constraints",
                                "set_position",
                                "set_fullscreen",
                                "set_focus",
                                "set_skip_taskbar",
                                "set_cursor_grab",
                                "set_cursor_visible",
                                "set_cursor_icon",
                                "set_cursor_position",
                                "set_ignore_cursor_events",
                                "start_dragging",
                                "start_resize_dragging",
                                "set_progress_bar",
                                "set_badge_count",
                                "set_badge_label",
                                "set_overlay_icon",
                                "set_icon",
                                "set_title_bar_style",
                                "set_theme",
                                "set_background_color"})
        operations.emplace_back(changer);
    return {"core:window", "window", operations, window_readers(), {}, {}};
}

// The default covers all three dialogs, so a page that may show a message may also ask for a file
// to open or save.
PermissionCatalogue dialog_catalogue() {
    std::vector<std::string> all = {"message", "open", "save"};
    return {"dialog", "dialog", all, all, {}, {}};
}

// The two operation lists differ on purpose of the default: "open_path" exists but is not granted
// by it, while "open_url" and "reveal_item_in_dir" are. The last value adds a permission that
// belongs to no single operation and carries address patterns for mail, telephone and web links.
// It is written with its full name, prefix included, whereas operations are listed bare.
PermissionCatalogue opener_catalogue() {
    return {"opener",
            "opener",
            {"open_url", "open_path", "reveal_item_in_dir"},
            {"open_url", "reveal_item_in_dir"},
            {},
            {{"opener:allow-default-urls", {"mailto:*", "tel:*", "http://*", "https://*"}}}};
}

// Saving and restoring are both in the default, together with the query for the file name.
PermissionCatalogue window_state_catalogue() {
    std::vector<std::string> all = {"filename", "restore_state", "save_window_state"};
    return {"window-state", "window-state", all, all, {}, {}};
}

}  // namespace

// A catalogue takes part only when it is listed here; defining its function is not enough. The
// vector is built anew on each call and belongs to the caller, so changing it affects no later
// call. The nine services behind the core entry are those whose default sets core_catalogue()
// names, and the two lists have to be kept in step.
std::vector<PermissionCatalogue> shell_permission_catalogue() {
    return {core_catalogue(),        app_catalogue(),    event_catalogue(),     image_catalogue(),
            menu_catalogue(),        path_catalogue(),   resources_catalogue(), tray_catalogue(),
            webview_catalogue(),     window_catalogue(), dialog_catalogue(),    opener_catalogue(),
            window_state_catalogue()};
}

}  // namespace tovrin::app
