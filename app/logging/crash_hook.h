// The crash hook: whatever ends the process abnormally leaves one ERROR line
// "Crash: {}\n{}" (what crashed and where, then the stack trace) with target
// `tovrin_app::logging` in the log, and then takes its usual course.
//
// Paths into the hook:
//   - std::terminate (an uncaught exception): logged, then the terminate handler that was in
//     force before runs (the standard report on standard error, then abort);
//   - SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT: logged from the signal handler with write(2)
//     straight to the outputs' descriptors (async-signal-safe: no locks, no allocation), the
//     file synced, the handler that was in force before restored and the signal raised again;
//   - `crash`: a deliberate stop with a message, logged as "panicked at file:line:column",
//     reported on standard error, and the process exits with code 101.
// Only the first crash of the process is logged (an abort that follows a logged terminate is
// not logged twice). The hook runs on the crashing thread. The signal handlers run on an
// alternate stack on the thread that installed the hook, so a stack overflow there is logged
// too; other threads run them on their own stack.
#pragma once

#include <source_location>
#include <string_view>

namespace tovrin::log {

class Logger;

// Installs the hook for the process-wide logger. Later calls change nothing.
void install_crash_hook();

// Installs the hook for `logger`, which must live until the process ends (tests run this in a
// child process). Only the first installation of the process takes effect.
void install_crash_hook(Logger& logger);

// Stops the process: logs the crash (when the hook is installed, else through the process-wide
// logger if there is one), writes the crash text to standard error and exits with code 101.
[[noreturn]] void crash(std::string_view message,
                        std::source_location where = std::source_location::current());

}  // namespace tovrin::log
