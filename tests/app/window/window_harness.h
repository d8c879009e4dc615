// Running the real window under a virtual X server for the smoke tests.
//
// A scenario is a bash script run inside `xvfb-run -a` (and `dbus-run-session` when it wants a
// session bus), with HOME and the XDG_* folders in a temporary folder, because GTK and WebKit
// write there. What the web view needs on a bare CI machine is set here and nowhere in the
// product: no accessibility bus, compositing off (software rendering under Xvfb gains nothing
// from it), no leak report from the sanitizer at exit (GTK and WebKit keep much alive on
// purpose), no undefined-behaviour report for JavaScriptCore releasing its own shared_ptr through
// the copy of libstdc++'s release function that our instrumented binary exports (the object
// comes from a library built without type information, so the type check cannot pass; this
// shows up in sanitizer builds only, once the web view's script context is dropped after a few
// idle seconds), and, only as root where bubblewrap cannot make its namespaces, WebKit's sandbox
// off.
// The script writes its observations into files of `out`; the tests read them afterwards.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace tovrin::window_testing {

namespace fs = std::filesystem;

// Whether this run is CI's (`CI` set to anything but "", "0" or "false"), where every tool the
// window tests need must be there.
inline bool in_ci() {
    const char* ci = std::getenv("CI");
    if (!ci) return false;
    const std::string_view value(ci);
    return !value.empty() && value != "0" && value != "false";
}

// Outside CI a window test that cannot run here skips with its reason; in CI it fails with it,
// so a machine without Xvfb (or another tool) never passes the suite by skipping it.
#define SKIP_OR_FAIL_IN_CI(reason)  \
    do {                            \
        if (in_ci()) {              \
            GTEST_FAIL() << reason; \
        } else {                    \
            GTEST_SKIP() << reason; \
        }                           \
    } while (false)

inline std::optional<fs::path> find_program(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// The manager's executable of this build (beside the devtool, or in the app folder of the build).
inline std::optional<fs::path> manager_executable() {
    const fs::path devtool_dir = fs::path(TOVRIN_DEVTOOL).parent_path();
    for (const fs::path& candidate :
         {devtool_dir / "tovrin", devtool_dir / ".." / "app" / "tovrin"}) {
        if (::access(candidate.c_str(), X_OK) == 0) return fs::weakly_canonical(candidate);
    }
    return std::nullopt;
}

inline fs::path this_executable() { return fs::read_symlink("/proc/self/exe"); }

// Why the virtual display cannot be used here, or nothing when it can.
inline std::optional<std::string> missing_display_tools(bool with_bus) {
    for (const char* tool : {"xvfb-run", "Xvfb", "xauth"}) {
        if (!find_program(tool)) return std::string(tool) + " is not installed";
    }
    if (with_bus && !find_program("dbus-run-session")) return "dbus-run-session is not installed";
    return std::nullopt;
}

inline bool bubblewrap_works() {
    const auto bwrap = find_program("bwrap");
    if (!bwrap) return false;
    const std::string command =
        bwrap->string() + " --ro-bind / / --unshare-all /bin/true >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

class WindowScenario {
public:
    WindowScenario() {
        home_.write("ubsan.supp", "vptr:shared_ptr_base.h\n");
        fs::create_directories(home_ / "runtime");
        fs::permissions(home_ / "runtime", fs::perms::owner_all);
        fs::create_directories(out());
    }

    const fs::path& home() const { return home_.path(); }
    fs::path out() const { return home_ / "out"; }
    fs::path config_dir() const { return home_ / "config"; }
    fs::path data_dir() const { return home_ / "data"; }
    fs::path log_dir() const { return data_dir() / "tovrin" / "Logs"; }
    fs::path window_state_file() const {
        return config_dir() / "com.kelpwood.tovrin" / ".window-state.json";
    }

    // Runs `body` (bash) on a fresh virtual display; returns false when the display never came up
    // (the reason is in `failure()`).
    bool run(const std::string& body, bool with_bus) {
        const fs::path script = home_ / "scenario.sh";
        std::ofstream(script) << "set -u\n"
                              << environment() << (with_bus ? "" : no_bus_environment())
                              << "echo started > \"$OUT/started\"\n"
                              << helpers() << body << "\n";
        std::string command = "cd " + quoted(home_.path().string()) +
                              " && timeout 240 xvfb-run -a -s " +
                              quoted("-screen 0 1280x1024x24 -nolisten tcp") + " ";
        if (with_bus) command += "dbus-run-session -- ";
        command += "bash " + quoted(script.string()) + " > " +
                   quoted((out() / "scenario.log").string()) + " 2>&1";
        // Servers started at the same moment by tests running side by side may pick the same
        // display number; the one that loses tries again.
        for (int attempt = 0; attempt < 3 && !fs::exists(out() / "started"); ++attempt) {
            std::system(command.c_str());
        }
        if (!fs::exists(out() / "started")) {
            failure_ = tovrin::testing::read_file(out() / "scenario.log");
            return false;
        }
        return true;
    }

    const std::string& failure() const { return failure_; }

    std::string file(std::string_view name) const {
        return tovrin::testing::read_file(out() / name);
    }

    // Everything the manager logged (all of today's files in the log folder).
    std::string log_text() const {
        std::string text;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(log_dir(), ec)) {
            text += tovrin::testing::read_file(entry.path());
        }
        return text;
    }

    static std::string quoted(const std::string& text) {
        std::string out = "'";
        for (char c : text) {
            if (c == '\'') {
                out += "'\\''";
            } else {
                out += c;
            }
        }
        return out + "'";
    }

private:
    std::string environment() const {
        const std::string h = quoted(home_.path().string());
        std::string env = "export H=" + h + "\n" +
                          "export OUT=\"$H/out\" HOME=\"$H\" XDG_CACHE_HOME=\"$H/cache\" "
                          "XDG_CONFIG_HOME=\"$H/config\" XDG_DATA_HOME=\"$H/data\" "
                          "XDG_RUNTIME_DIR=\"$H/runtime\" XDG_STATE_HOME=\"$H/state\"\n"
                          "export NO_AT_BRIDGE=1 GTK_A11Y=none WEBKIT_DISABLE_COMPOSITING_MODE=1 "
                          "ASAN_OPTIONS=detect_leaks=0 TOVRIN_LOG=debug NO_COLOR=1\n"
                          "export UBSAN_OPTIONS=\"print_stacktrace=1:suppressions=$H/ubsan.supp\"\n"
                          "unset GTK_USE_PORTAL\n";
        if (::geteuid() == 0 && !bubblewrap_works()) {
            env += "export WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1\n";
        }
        return env;
    }

    static std::string no_bus_environment() {
        return "export DBUS_SESSION_BUS_ADDRESS=\"unix:path=$H/no-bus-here\"\n";
    }

    // wait_for FILE TEXT: waits (at most a minute) until FILE contains TEXT.
    static std::string helpers() {
        return "wait_for() { for _ in $(seq 600); do grep -qsF -- \"$2\" $1 && return 0; "
               "sleep 0.1; done; echo \"gave up waiting for $2\" >> \"$OUT/waits\"; return 1; }\n"
               "log_files() { echo \"$XDG_DATA_HOME\"/tovrin/Logs/*.log; }\n";
    }

    tovrin::testing::TempDir home_;
    std::string failure_;
};

// How many times `needle` occurs in `text`.
inline std::size_t count_of(const std::string& text, std::string_view needle) {
    std::size_t count = 0;
    for (std::size_t at = text.find(needle); at != std::string::npos;
         at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

}  // namespace tovrin::window_testing
