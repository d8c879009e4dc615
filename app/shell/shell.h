// Shell: the desktop shell (a GTK 3 window holding a WebKitGTK web view) that start-up builds
// step by step and then hands the main thread to.
//
// Order of use, all on the main thread: construct; add the services (single instance, window
// state, opener, dialogs) and set the icon lookup, the command handler and the setup step; `build`
// with the application context; `run`. The page is served from memory under "tovrin://localhost/"
// with the configured content security policy, and installed mods' icons under "icon/<key>" of
// the same scheme. Calls of the page reach the command handler only from the top frame of our own
// origin, carrying this run's call token; "plugin:" calls are the shell's own services and are
// checked against the context's access table. Navigation away from our origin is refused, no new
// window is ever opened, downloads are refused.
//
// `build` fails with a reason, marked as such when the display cannot be opened. When another
// manager already runs for this user, `build` asks it to bring its window forward and reports
// Secondary: the caller then ends the process without running anything else. As Primary, `build`
// has already created the web view and started loading the page, so the web process starts while
// the caller finishes its start-up and the loop builds the window; the view joins the window when
// `run` activates the application. `run` returns the exit code once the window has closed or the
// shell was told to quit; after `services().restart()` it starts the executable again instead of
// returning (and returns 1 only when that fails).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/config/app_context.h"
#include "app/shell/page_call.h"
#include "app/shell/shell_services.h"
#include "app/state/icon_lookup.h"
#include "core/result.h"

namespace tovrin::shell {

struct ShellState;

// Additions for the window smoke test only; the manager itself never sets them.
struct ShellTestHooks {
    std::string extra_user_script;  // runs after the shell's own script, at document end
    bool console_to_standard_output = false;
};

class Shell {
public:
    enum class Role { Primary, Secondary };

    // Why `build` failed: no display could be opened (the manager cannot run here at all, which
    // is no crash), or another reason.
    struct BuildFailure {
        bool no_display = false;
        std::string reason;
    };

    Shell();
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // The four services, in the order start-up adds them.
    void add_single_instance(std::function<void(ShellServices&)> on_second_start);
    void add_window_state(std::string file_name);  // size, position, maximised, visible,
                                                   // decorations and fullscreen
    void add_opener();   // with its page script: links meant for a new window go to `open_url`
    void add_dialogs();  // native message, open and save dialogs for the page

    void set_icon_lookup(app::IconLookup lookup);
    // The colour (CSS text) the window and the web view show until the page draws; when it does
    // not parse, they keep the toolkit's own.
    void set_background(std::string css_colour);
    void set_command_handler(CommandHandler handler);
    // Runs once on the main thread when the event loop has started (first start only).
    void set_setup(std::function<void()> setup);
    void set_test_hooks(ShellTestHooks hooks);

    // Usable from construction on; see shell_services.h.
    ShellServices& services();

    Result<Role, BuildFailure> build(app::AppContext context);
    int run();

private:
    std::unique_ptr<ShellState> state_;
};

// Where the shell keeps the window-state file: the user's configuration folder joined with the
// application identifier.
std::filesystem::path window_state_path(std::string_view file_name);

}  // namespace tovrin::shell
