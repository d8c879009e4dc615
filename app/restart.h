// The application's restart, as the self-update asks for it once the executable was replaced:
// the running manager ends and the executable at the same path starts again, now the new build.
//
// The desktop shell owns the restart and installs it here once it runs (install_restarter); the
// devtool and most tests install none, and a request then does nothing. A test that checks the
// request installs a fake that records it (ScopedRestarter).
//
// The slot is process-wide, behind its own mutex, which is held only to copy the restarter in or
// out: the restarter itself runs on the requesting thread without any lock of this module. Any
// thread.
#pragma once

#include <functional>

namespace tovrin::app {

// Asks for the restart. The shell's restarter may return at once and finish on its own thread;
// from the request on the page's calls are no longer answered, so what the requesting command
// answers afterwards never arrives.
using Restarter = std::function<void()>;

// Makes `restarter` the one that requests reach, in place of any before; an empty function
// removes it.
void install_restarter(Restarter restarter);

// Calls the installed restarter; false, and nothing happens, when none is installed.
bool request_restart();

// Installs `restarter` for the life of the object, then puts the previous one back (tests).
class ScopedRestarter {
public:
    explicit ScopedRestarter(Restarter restarter);
    ~ScopedRestarter();
    ScopedRestarter(const ScopedRestarter&) = delete;
    ScopedRestarter& operator=(const ScopedRestarter&) = delete;

private:
    Restarter previous_;
};

}  // namespace tovrin::app
