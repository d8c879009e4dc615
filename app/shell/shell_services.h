// ShellServices: what the application asks of the desktop shell once it runs (the application
// handle of the commands): push events to the page, open and reveal things with the desktop's
// default handlers, bring the main window forward, restart, quit.
//
// The object exists from the shell's creation to the end of the process, and every call may come
// from any thread. `emit`, `focus_main_window`, `restart` and `quit` are carried out on the main loop
// (events before the page listens, or after the window is gone, are dropped); the opener calls
// run on the calling thread. `restart` ends the event loop; once it has ended the shell starts
// the executable again with the same arguments and this process is gone. From the restart on,
// no call of the page is answered any more.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/config/app_identity.h"
#include "core/result.h"

namespace tovrin::shell {

// Success, or the desktop's reason for a failure in readable words.
using OpenStatus = Result<Ok, std::string>;

class ShellServices {
public:
    virtual ~ShellServices() = default;

    // Sends the event `name` with `payload` to the page's listeners of that name, in the order
    // of the calls.
    virtual void emit(std::string_view name, const nlohmann::ordered_json& payload) = 0;

    // A folder in the file manager, a file in its default program.
    virtual OpenStatus open_path(const std::filesystem::path& path) = 0;
    // A link in the default browser (or the scheme's handler).
    virtual OpenStatus open_url(std::string_view url) = 0;
    // The file manager showing `path` selected in its folder.
    virtual OpenStatus reveal_path(const std::filesystem::path& path) = 0;

    // Unminimises, shows and focuses the window labelled "main"; does nothing without it.
    virtual void focus_main_window() = 0;

    // Ends the event loop and starts the executable again (see above). Returns at once.
    virtual void restart() = 0;

    // Ends the event loop; the shell's run then returns `exit_code`. Returns at once.
    virtual void quit(int exit_code) = 0;

    virtual const app::PackageDescription& package_info() const = 0;
};

}  // namespace tovrin::shell
