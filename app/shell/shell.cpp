// The shell's life: building the GTK application (with the single-instance check), running its
// event loop, and what happens when the loop ends (a restart execs the executable again).
#include "app/shell/shell.h"

#include <csignal>

#include <glib-unix.h>

#include "app/config/content_security_policy.h"
#include "app/logging/log.h"
#include "app/shell/opener.h"
#include "app/shell/page_script.h"
#include "app/shell/shell_state.h"

namespace tovrin::shell {

// Runs one GTK application around a single shared state. The setters fill that state and `build`
// reads it, so they come before `build`, and `run` comes last. GLib's signals carry a pointer to
// the state; through them the setup step is queued, the window created and its geometry saved.
// Requests from other threads enter through the queue below, and their work tests a shared flag
// before it touches the state. A quit closes the window, or ends the application directly when
// there is none; a restart ends it directly. `run` then picks an exit code or a new exec.
void post_to_main_loop(std::function<void()> work) {
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            // One run per post. GLib also repeats a function it calls at once for as long as it
            // returns true, so this value matters on both paths.
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// `file_name` has to be relative: joining an absolute path with `/` would drop the folders before
// it.
std::filesystem::path window_state_path(std::string_view file_name) {
    return std::filesystem::path(g_get_user_config_dir()) / app::app_identifier / file_name;
}

// ShellServices ------------------------------------------------------------------------------

void ShellState::emit(std::string_view name, const nlohmann::ordered_json& payload) {
    // Serialised on the calling thread, so `payload` need not outlive the call. The `replace`
    // handler turns invalid UTF-8 into U+FFFD, where the default one would throw.
    std::string text =
        payload.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // The work owns copies of the name and the text, because the caller's view may be gone when it
    // runs. The flag is read at that moment, so an event queued before a restart is dropped too.
    post_to_main_loop(
        [this, open = answers_open, name = std::string(name), text = std::move(text)] {
            if (open->load()) deliver_event_now(*this, name, text);
        });
}

OpenStatus ShellState::open_path(const std::filesystem::path& path) {
    return open_path_with_default_handler(path);
}

OpenStatus ShellState::open_url(std::string_view url) { return open_url_with_default_handler(url); }

OpenStatus ShellState::reveal_path(const std::filesystem::path& path) {
    return reveal_in_file_manager(path);
}

void ShellState::focus_main_window() {
    // `window` is read only inside the posted work, on the main thread. The shared `alive` flag is
    // tested first, since the state may have gone while the work waited.
    post_to_main_loop([this, alive = alive] {
        if (!alive->load() || !window) return;
        gtk_window_deiconify(window);
        gtk_widget_show(GTK_WIDGET(window));
        gtk_window_present_with_time(window, GDK_CURRENT_TIME);
    });
}

void ShellState::restart() {
    answers_open->store(false);  // the page is about to go; nothing more is answered
    post_to_main_loop([this, alive = alive] {
        if (!alive->load()) return;
        // Recorded before the loop is told to end, because `run` looks at it right after the loop
        // to decide on the exec. Unlike `quit`, this path does not ask the page to close.
        restart_requested = true;
        save_window_state(*this);
        if (application) g_application_quit(G_APPLICATION(application));
    });
}

void ShellState::quit(int exit_code) {
    answers_open->store(false);
    post_to_main_loop([this, alive = alive, exit_code] {
        if (!alive->load()) return;
        // Kept for `run`, which prefers it to GLib's own status. With no window, quit(3) stores 3,
        // saves the window state, ends the loop, and `run` returns 3.
        quit_code = exit_code;
        // The loop ends once the page has closed and the window has gone.
        if (close_main_window(*this)) return;
        save_window_state(*this);
        if (application) g_application_quit(G_APPLICATION(application));
    });
}

// The application's signals -------------------------------------------------------------------

namespace {

gboolean run_setup(gpointer self) {
    auto& state = *static_cast<ShellState*>(self);
    if (!state.setup_done) {
        // Set before the call, so the step cannot run a second time even if it leads back here.
        state.setup_done = true;
        if (state.setup) state.setup();
    }
    return G_SOURCE_REMOVE;
}

// GLib emits this during the registration in `build`, and only in a primary instance; the queued
// step then waits for `run` to turn the loop.
void on_startup(GApplication*, gpointer self) {
    // The setup step runs once the loop turns, before any call of the page can arrive.
    g_idle_add_full(G_PRIORITY_HIGH_IDLE, run_setup, self, nullptr);
}

void on_activate(GApplication*, gpointer self) {
    auto& state = *static_cast<ShellState*>(self);
    // The first activation comes from this process's own `run` and finds no window. Later ones
    // come over the session bus from other starts, and the callback decides what to do with them.
    if (state.window) {
        log::info(shell_log_target, "Another start of the manager: showing the running window");
        if (state.on_second_start) state.on_second_start(state);
        return;
    }
    create_main_window(state);
}

// Emitted after the loop has ended but before `g_application_run` returns, so the state is saved
// before `run` destroys a window that is still there.
void on_shutdown(GApplication*, gpointer self) {
    auto& state = *static_cast<ShellState*>(self);
    save_window_state(state);
    state.answers_open->store(false);
}

// Called from the main loop, not inside the signal handler proper, so logging and GTK calls are
// allowed. The source is kept, so a repeated signal is handled as well. No quit code is set; `run`
// falls back to GLib's status.
gboolean on_stop_signal(gpointer self) {
    auto& state = *static_cast<ShellState*>(self);
    log::info(shell_log_target, "Asked to stop; closing the window");
    if (close_main_window(state)) return G_SOURCE_CONTINUE;
    save_window_state(state);
    g_application_quit(G_APPLICATION(state.application));
    return G_SOURCE_CONTINUE;
}

// A later start while a manager runs without a session bus: the lock's socket brings it here.
void listen_for_second_starts(ShellState& state) {
    // The lock exists only for a single-instance shell without a session bus. With a bus, later
    // starts arrive through `on_activate` instead.
    if (!state.instance_lock) return;
    state.instance_lock->listen([&state] {
        log::info(shell_log_target, "Another start of the manager: showing the running window");
        if (state.on_second_start) state.on_second_start(state);
    });
}

}  // namespace

// Shell ---------------------------------------------------------------------------------------

Shell::Shell() : state_(std::make_unique<ShellState>()) {}

// Both flags fall first: posted work still waiting holds its own share of them, sees false and
// leaves the state alone. After a restart attempt the application is already null here.
Shell::~Shell() {
    state_->alive->store(false);
    state_->answers_open->store(false);
    if (state_->application) g_object_unref(state_->application);
}

void Shell::add_single_instance(std::function<void(ShellServices&)> on_second_start) {
    state_->single_instance = true;
    state_->on_second_start = std::move(on_second_start);
}

void Shell::add_window_state(std::string file_name) {
    state_->window_state_file = std::move(file_name);
}
void Shell::add_opener() { state_->opener = true; }
void Shell::add_dialogs() { state_->dialogs = true; }
void Shell::set_icon_lookup(app::IconLookup lookup) { state_->icon_lookup = std::move(lookup); }
void Shell::set_background(std::string css_colour) { state_->background = std::move(css_colour); }
void Shell::set_command_handler(CommandHandler handler) {
    state_->command_handler = std::move(handler);
}
void Shell::set_setup(std::function<void()> setup) { state_->setup = std::move(setup); }
void Shell::set_test_hooks(ShellTestHooks hooks) { state_->test_hooks = std::move(hooks); }
ShellServices& Shell::services() { return *state_; }

Result<Shell::Role, Shell::BuildFailure> Shell::build(app::AppContext context) {
    ShellState& state = *state_;
    state.context = std::move(context);
    state.page_policy = app::policy_with_script_hashes(
        state.context.config.content_security_policy,
        state.context.frontend ? state.context.frontend->inline_script_hashes
                               : std::span<const std::string_view>{});
    state.call_token = new_call_token();
    state.process_image = current_process_image();
    // Both names are set before GTK starts, because GDK derives the window class from the program
    // name during initialisation.
    g_set_prgname(std::string(state.context.package.package_name).c_str());
    g_set_application_name(std::string(state.context.config.product_name).c_str());

    // The checking variant returns false where plain `gtk_init` would end the process. With
    // DISPLAY=":1" the reason reads "cannot open the display :1"; unset or empty gives the other
    // text.
    if (!gtk_init_check(nullptr, nullptr)) {
        const char* display = g_getenv("DISPLAY");
        std::string reason = display && *display ? "cannot open the display " + std::string(display)
                                                 : std::string("no display is set (DISPLAY is empty)");
        return Err{BuildFailure{true, std::move(reason)}};
    }
    // The bus is asked only when a single instance is wanted. Otherwise `bus` is false and the
    // application is created as non-unique below.
    const bool bus = state.single_instance && session_bus_available();
    if (state.single_instance && !bus) {
        auto lock =
            InstanceLock::acquire(g_get_user_runtime_dir(), state.context.config.identifier);
        // A failed lock is not fatal: the start goes on as Primary, but later starts cannot be
        // noticed.
        if (!lock) {
            log::warn(shell_log_target, "Running without a single-instance lock: {}", lock.error());
        } else if ((*lock)->role() == InstanceLock::Role::Secondary) {
            log::info(shell_log_target, "The manager is already running; showing its window");
            // No application has been created at this point, so calling `run` after this result
            // would just return 1.
            return Role::Secondary;
        } else {
            state.instance_lock = std::move(*lock);
        }
    }
    const std::string id(state.context.config.identifier);
    // Unless a running manager already holds the application's name, the web process starts and
    // reads the page while the registration below asks the bus, the loop starts and the window is
    // built. (Two starts at the same moment may both begin a page; the second ends at once anyway.)
    if (!state.single_instance || !bus || !session_bus_name_owned(id)) start_page(state);
    state.application = gtk_application_new(
        id.c_str(), bus ? G_APPLICATION_DEFAULT_FLAGS : G_APPLICATION_NON_UNIQUE);
    GApplication* application = G_APPLICATION(state.application);
    // Connected before the registration, which emits "startup" itself; a later connection would
    // miss it and the setup step would never be queued.
    g_signal_connect(application, "startup", G_CALLBACK(on_startup), &state);
    g_signal_connect(application, "activate", G_CALLBACK(on_activate), &state);
    g_signal_connect(application, "shutdown", G_CALLBACK(on_shutdown), &state);

    GError* error = nullptr;
    if (!g_application_register(application, nullptr, &error)) {
        std::string reason = error ? error->message : "unknown error";
        g_clear_error(&error);
        return Err{BuildFailure{false, std::move(reason)}};
    }
    if (g_application_get_is_remote(application)) {
        log::info(shell_log_target, "The manager is already running; showing its window");
        g_application_run(application, 0, nullptr);  // activates the running one, then returns
        return Role::Secondary;
    }
    // The page is started only once, so this does nothing when the call above already did it.
    start_page(state);  // when a manager that held the name has just ended
    listen_for_second_starts(state);
    g_unix_signal_add(SIGTERM, on_stop_signal, &state);
    g_unix_signal_add(SIGINT, on_stop_signal, &state);
    return Role::Primary;
}

int Shell::run() {
    ShellState& state = *state_;
    if (!state.application) return 1;
    const int status = g_application_run(G_APPLICATION(state.application), 0, nullptr);
    state.answers_open->store(false);
    // A restart ends the loop with the window still open, so it is destroyed here.
    if (state.window) {
        gtk_widget_destroy(GTK_WIDGET(state.window));
    } else if (state.view) {
        g_object_unref(state.view);  // started, but no window ever took it
        state.view = nullptr;
    }
    if (!state.restart_requested) return state.quit_code.value_or(status);

    log::info(shell_log_target, "Restarting the manager");
    // A successful exec replaces the process without running destructors or exit handlers, so
    // buffered log lines have to be written now.
    log::flush();
    g_clear_object(&state.application);  // gives up the application's name on the bus
    // Comes back only on failure, with the reason as its result. The application is already
    // released by then, so the process can only report and end.
    const std::string failure = exec_process_image(state.process_image);
    log::error(shell_log_target, "Could not restart the manager: {}", failure);
    return 1;
}

}  // namespace tovrin::shell
