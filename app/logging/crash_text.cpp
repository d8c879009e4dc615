/*
 * Builds the strings that the crash hook puts into its reports: the place of a deliberate crash,
 * the exception behind a terminate, the name of a signal and the stack of the calling thread. The
 * functions share no state, and each one falls back to plainer text when a detail cannot be had.
 */
#include "app/logging/crash_text.h"

#include <csignal>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include <cxxabi.h>
#include <execinfo.h>
#include <fmt/format.h>

namespace tovrin::log {

namespace {

constexpr int max_stack_frames = 64;

// __cxa_demangle returns memory from malloc, so free has to release it. If it fails, the mangled
// name is returned unchanged.
std::string demangled(const char* name) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

}  // namespace

std::string panic_text(std::string_view message, const std::source_location& where) {
    auto text =
        fmt::format("panicked at {}:{}:{}", where.file_name(), where.line(), where.column());
    if (!message.empty()) fmt::format_to(std::back_inserter(text), ":\n{}", message);
    return text;
}

std::string uncaught_exception_text() {
    const auto current = std::current_exception();
    if (!current) return "std::terminate called without an active exception";
    const std::type_info* type = abi::__cxa_current_exception_type();
    const auto type_name = type ? demangled(type->name()) : std::string("unknown");
    try {
        // Rethrowing is the way to reach what() through an exception_ptr. Anything not derived
        // from std::exception lands in the empty catch and is reported by its type alone.
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        return fmt::format("uncaught exception of type {}:\n{}", type_name, e.what());
    } catch (...) {
    }
    return fmt::format("uncaught exception of type {}", type_name);
}

std::string_view signal_name(int signal_number) {
    switch (signal_number) {
        case SIGSEGV:
            return "SIGSEGV";
        case SIGABRT:
            return "SIGABRT";
        case SIGBUS:
            return "SIGBUS";
        case SIGFPE:
            return "SIGFPE";
        case SIGILL:
            return "SIGILL";
        default:
            return "signal";
    }
}

std::string capture_stack_trace() {
    void* frames[max_stack_frames];
    // At most 64 frames are taken, starting from the innermost, so a deep recursion loses its
    // outer callers.
    const int count = ::backtrace(frames, max_stack_frames);
    std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, count),
                                                         &std::free);
    std::string trace;
    for (int i = 0; i < count; ++i) {
        if (i > 0) trace += '\n';
        // backtrace_symbols returns null when it cannot allocate; the raw addresses then stand in
        // for the names.
        if (symbols)
            trace += symbols.get()[i];
        else
            trace += fmt::format("{}", frames[i]);
    }
    return trace;
}

}  // namespace tovrin::log
