// The application's orderly exit with an exit code, as a launch asks for it when the player
// wants the manager closed once the game has started.
//
// The desktop shell owns the exit and installs it here once it runs (install_exit_requester):
// it ends the event loop, saves the window state and returns the code from its run. The devtool
// and most tests install none, and a request then does nothing. A test that checks the request
// installs a fake that records it (ScopedExitRequester).
//
// The slot is process-wide, behind its own mutex, held only to copy the requester in or out; the
// requester runs on the requesting thread without any lock of this module. Any thread.
#pragma once

#include <functional>

namespace tovrin::app {

// Asks for the exit with `code`; may return at once and finish on the shell's own thread.
using ExitRequester = std::function<void(int code)>;

// Makes `requester` the one that requests reach; an empty function removes it.
void install_exit_requester(ExitRequester requester);

// Calls the installed requester; false, and nothing happens, when none is installed.
bool request_exit(int code);

// Installs `requester` for the life of the object, then puts the previous one back (tests).
class ScopedExitRequester {
public:
    explicit ScopedExitRequester(ExitRequester requester);
    ~ScopedExitRequester();
    ScopedExitRequester(const ScopedExitRequester&) = delete;
    ScopedExitRequester& operator=(const ScopedExitRequester&) = delete;

private:
    ExitRequester previous_;
};

}  // namespace tovrin::app
