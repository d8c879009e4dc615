// run(): the manager's start-up on the main thread, and then the desktop shell's event loop.
//
// In order: the manager folder and the detailed-logging flag, logging into that folder, the crash
// hook, the start lines; the command interface and the five events; the shell with its four
// services (single instance, window state, opener, dialogs); the icon scheme; the command handler
// with its logging hook; the setup step; the application configuration, built on a thread of its
// own with an 8 MiB stack; then the shell, which starts the page loading as soon as it knows it
// is the running manager. A second start while the manager runs brings the running window
// forward and ends here. The first start then detects the environment on a thread of its own
// (joined when the window has gone), in parallel with the page's load. Returns the process's exit
// code once the window has closed; a restart replaces the process instead of returning.
#pragma once

#include <functional>

#include "app/shell/shell.h"

namespace tovrin::app {

int run();

// The same start-up with additions for the window smoke test (never used by the manager).
struct StartupTestHooks {
    shell::ShellTestHooks shell;
    IconLookup icons;  // replaces the mods cache's icons when set
    // Asked first for every call of the page; true when it took the call.
    std::function<bool(shell::PageCall& call, shell::ShellServices& services)> commands;
};
int run_with_test_hooks(const StartupTestHooks& hooks);

}  // namespace tovrin::app
