// The application context: the fixed description of the manager that the desktop shell starts
// with (identity, the one window, the content security policy, the embedded front end, the window
// icons, the package information and the access table of the shell's own operations).
//
// Built once by start-up, on a thread of its own, before the shell exists; immutable afterwards
// and read by the shell from any thread. Nothing in it is read from a file or changes at run
// time. Building cannot fail: window icons that cannot be unpacked are left out with the warning
// "failed to load the default window icon from the application icon resource: {}".
#pragma once

#include <string>
#include <vector>

#include "app/config/access_table.h"
#include "app/config/app_identity.h"
#include "app/config/embedded_files.h"
#include "app/config/window_config.h"

namespace tovrin::app {

struct AppConfig {
    std::string_view product_name = app::product_name;
    std::string_view main_executable_name = app::main_executable_name;
    std::string_view identifier = app_identifier;
    WindowConfig window;
    std::string content_security_policy;
    // The update-signing public key (Base64 of a minisign key file), a build setting.
    std::string_view updater_pubkey;
};

struct AppContext {
    AppConfig config;
    const EmbeddedFiles* frontend = nullptr;  // carried unchanged: the source of the page
    std::vector<std::string> window_icons;    // PNG images of several sizes; empty for none
    PackageDescription package;
    AccessTable access;
};

// The window icons to use from `icons` ("/…png" files), or the reason there are none.
Result<std::vector<std::string>, std::string> load_window_icons(const EmbeddedFiles& icons);

AppContext build_app_context(const EmbeddedFiles& frontend);

// The same with other window icons (tests).
AppContext build_app_context(const EmbeddedFiles& frontend, const EmbeddedFiles& icons);

}  // namespace tovrin::app
