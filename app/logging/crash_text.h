// The texts of a crash line: what crashed and where, and the stack trace. Apart from
// `signal_name`, which is a table look-up safe inside a signal handler, these allocate and
// belong to the normal (non-signal) crash paths. Any thread.
#pragma once

#include <source_location>
#include <string>
#include <string_view>

namespace tovrin::log {

// "panicked at file:line:column", followed by ":\n" and the message when there is one.
std::string panic_text(std::string_view message, const std::source_location& where);

// The exception std::terminate was called for: "uncaught exception of type T" followed by
// ":\n" and its what() for a std::exception; or the text for a terminate without an exception.
// Call only inside a terminate handler or a catch block.
std::string uncaught_exception_text();

// "SIGSEGV", "SIGABRT", "SIGBUS", "SIGFPE", "SIGILL"; "signal" for any other number.
std::string_view signal_name(int signal_number);

// The stack trace of the calling thread, one frame a line, without a final line break.
std::string capture_stack_trace();

}  // namespace tovrin::log
