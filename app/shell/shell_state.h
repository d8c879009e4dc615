// Inside the shell: the state its parts share (the configuration handed to it, the GTK and WebKit
// objects, the page's event subscriptions) and the entry points of each part. Only files of the
// shell include this header.
//
// Everything here lives on the main thread. Other threads reach it only through
// `post_to_main_loop`, which queues work on the default main context (or runs it at once when
// called on the main thread while the loop runs).
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "app/shell/instance_lock.h"
#include "app/shell/path_operations.h"
#include "app/shell/process_image.h"
#include "app/shell/shell.h"
#include "app/shell/window_state_file.h"

namespace tovrin::shell {

inline constexpr std::string_view shell_log_target = "tovrin_app::shell";
inline constexpr std::string_view page_origin = "tovrin://localhost";

void post_to_main_loop(std::function<void()> work);

// Where a drag of files over the web view stands.
struct DragState {
    std::vector<std::string> paths;
    std::optional<std::pair<double, double>> position;
    bool entered = false;
    bool drop_pending = false;
    unsigned leave_source = 0;
};

struct ShellState final : ShellServices {
    // Set before `build`.
    std::function<void(ShellServices&)> on_second_start;
    bool single_instance = false;
    std::optional<std::string> window_state_file;
    bool opener = false;
    bool dialogs = false;
    app::IconLookup icon_lookup;
    std::string background;  // CSS colour text; empty for the toolkit's own
    CommandHandler command_handler;
    std::function<void()> setup;
    ShellTestHooks test_hooks;

    // Set by `build`.
    app::AppContext context;
    std::string page_policy;  // the configured policy with the inline-script hashes
    std::string call_token;
    GtkApplication* application = nullptr;
    std::unique_ptr<InstanceLock> instance_lock;
    ProcessImage process_image;

    // While running.
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
    WindowState window_geometry;  // the last size and position outside maximised/fullscreen
    unsigned window_save_source = 0;
    std::map<std::string, int, std::less<>> listened_events;
    DragState drag;
    unsigned close_grace_source = 0;  // while the page is asked to close
    bool restart_requested = false;
    std::optional<int> quit_code;  // set by quit(): what run() returns
    bool setup_done = false;
    // Cleared when the page may no longer be answered (restart, shutdown), and when this state
    // goes; shared with the work posted from other threads, which checks them first.
    std::shared_ptr<std::atomic<bool>> answers_open = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>>(true);

    // ShellServices
    void emit(std::string_view name, const nlohmann::ordered_json& payload) override;
    OpenStatus open_path(const std::filesystem::path& path) override;
    OpenStatus open_url(std::string_view url) override;
    OpenStatus reveal_path(const std::filesystem::path& path) override;
    void focus_main_window() override;
    void restart() override;
    void quit(int exit_code) override;
    const app::PackageDescription& package_info() const override { return context.package; }
};

// main_window.cpp: `start_page` creates the web view and starts loading the page (once; before
// the window exists, the shell holds the view); `create_main_window` creates the window around it.
void start_page(ShellState& state);
void create_main_window(ShellState& state);

// scheme_handler.cpp: serves "tovrin:" requests (the page and the icons).
void register_page_scheme(ShellState& state, WebKitWebContext* context);

// navigation_policy.cpp: keeps the web view on our own origin.
void connect_navigation_policy(ShellState& state, WebKitWebView* view);

// page_bridge.cpp: the script message handler and event delivery.
void connect_page_bridge(ShellState& state, WebKitUserContentManager* manager);
void deliver_event_now(ShellState& state, const std::string& name, const std::string& payload);

// plugin_calls.cpp: the shell's own operations ("plugin:…"), after the access check. An allowed
// operation the GTK shell has no counterpart for (tray, menus built by the page, images) is
// refused with "{name} not available in this shell".
void handle_plugin_call(ShellState& state, PageCall call);

// window_calls.cpp: what the page may read of its window and web view; false for an operation
// they do not answer. And the known folders of the path helpers, from GLib.
bool run_window_operation(ShellState& state, std::string_view operation, PageCall& call);
bool run_webview_operation(ShellState& state, std::string_view operation, PageCall& call);
KnownFolders system_known_folders(const ShellState& state);

// script_dialogs.cpp: the page's alert and confirm as native message boxes.
void connect_script_dialogs(ShellState& state, WebKitWebView* view);

// file_drop.cpp: drag-and-drop of files onto the web view, as page events.
void connect_file_drop(ShellState& state, WebKitWebView* view);

// window_close.cpp: closing the main window through the page. `close_main_window` asks the web
// view to close (the page's `beforeunload` runs) and destroys the window when it agrees, or after
// a grace period; false when there is no window to close.
void connect_page_close(ShellState& state, WebKitWebView* view);
bool close_main_window(ShellState& state);

// window_geometry.cpp: the window-state service.
void restore_window_state(ShellState& state);
void track_window_state(ShellState& state);
void save_window_state(ShellState& state);

}  // namespace tovrin::shell
