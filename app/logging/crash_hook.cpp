/*
 * Turns a terminate, a fatal signal or a deliberate crash into one logged report and then lets the
 * process end. Installation stores the logger and the earlier handlers; the hooks read these later
 * and share one flag, so whichever crash sets it first does the logging. The signal path formats
 * into a fixed buffer and writes to descriptors, while the other paths use the logger and may
 * allocate.
 */
#include "app/logging/crash_hook.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>

#include <execinfo.h>
#include <fmt/format.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include "app/logging/crash_text.h"
#include "app/logging/fd_output.h"
#include "app/logging/level.h"
#include "app/logging/line_format.h"
#include "app/logging/log.h"
#include "app/logging/logger.h"

namespace tovrin::log {

namespace {

constexpr std::array<int, 5> fatal_signals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int max_signal_frames = 64;
constexpr int crash_exit_code = 101;

std::atomic<Logger*> hooked_logger{nullptr};
// Set by the first crash and never cleared. A second crash, also one on another thread, skips the
// report and goes straight on to its ending.
std::atomic_flag crash_logged = ATOMIC_FLAG_INIT;
std::terminate_handler kept_terminate = nullptr;
struct sigaction kept_actions[fatal_signals.size()];
alignas(16) char alternate_stack[64 * 1024];

// A fixed buffer filled without allocating, for the signal handler.
struct LineBuffer {
    // Text beyond 512 bytes is dropped without a sign, which keeps the handler from overrunning
    // the buffer.
    char data[512];
    std::size_t size = 0;
    void add(std::string_view text) {
        for (char c : text) {
            if (size < sizeof data) data[size++] = c;
        }
    }
    void add_hex(std::uintptr_t value) {
        add("0x");
        char digits[2 * sizeof value];
        int count = 0;
        // Digits come out lowest first and are then added in reverse: 0x1f is stored as 'f', '1'
        // and written as "0x1f". The do loop runs at least once, so zero gives "0x0".
        do {
            digits[count++] = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value != 0);
        while (count > 0) add(std::string_view(&digits[--count], 1));
    }
    std::string_view text() const { return {data, size}; }
};

// The start of the crash line up to the end of the crash text, as append_log_line lays it out.
LineBuffer signal_crash_head(int signal_number, const siginfo_t* info, long utc_offset,
                             bool colour) {
    LineBuffer line;
    timespec now{};
    if (::clock_gettime(CLOCK_REALTIME, &now) == 0) {
        char stamp[stamp_capacity];
        // Whole seconds and nanoseconds become milliseconds: 5 s and 250,000,000 ns give 5250.
        const std::int64_t unix_ms = std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
        if (colour) line.add(colour_dim);
        line.add({stamp, format_local_stamp(stamp, unix_ms, utc_offset)});
        if (colour) line.add(colour_reset);
    } else {
        line.add(unknown_time_text);
    }
    line.add(" ");
    if (colour) line.add(level_colour(Level::Error));
    line.add(level_label(Level::Error));
    if (colour) line.add(colour_reset);
    line.add(" ");
    if (colour) line.add(colour_dim);
    line.add(logging_target);
    if (colour) line.add(colour_reset);
    line.add(": Crash: fatal signal ");
    line.add(signal_name(signal_number));
    // A fault raised by the processor names the address it happened at.
    const bool fault = signal_number == SIGSEGV || signal_number == SIGBUS ||
                       signal_number == SIGFPE || signal_number == SIGILL;
    // A positive si_code marks a signal raised by the kernel. For one sent with kill or raise,
    // si_addr holds no fault address, so none is printed.
    if (fault && info != nullptr && info->si_code > 0) {
        line.add(" at address ");
        line.add_hex(reinterpret_cast<std::uintptr_t>(info->si_addr));
    }
    line.add("\n");
    return line;
}

void write_signal_crash(int signal_number, const siginfo_t* info) {
    const Logger* logger = hooked_logger.load();
    if (logger == nullptr) return;
    const CrashOutputs outputs = logger->crash_outputs();
    void* frames[max_signal_frames];
    const int count = ::backtrace(frames, max_signal_frames);
    // The file comes first and is synced before the console is tried, so a console that blocks
    // cannot cost the saved report. A negative descriptor means that the output is absent.
    if (outputs.file_fd >= 0) {
        write_fully(
            outputs.file_fd,
            signal_crash_head(signal_number, info, outputs.utc_offset_seconds, false).text());
        ::backtrace_symbols_fd(frames, count, outputs.file_fd);
        ::fdatasync(outputs.file_fd);
    }
    if (outputs.console_fd >= 0) {
        write_fully(outputs.console_fd,
                    signal_crash_head(signal_number, info, outputs.utc_offset_seconds,
                                      outputs.console_colour)
                        .text());
        ::backtrace_symbols_fd(frames, count, outputs.console_fd);
    }
}

void on_fatal_signal(int signal_number, siginfo_t* info, void*) {
    if (!crash_logged.test_and_set()) write_signal_crash(signal_number, info);
    // The earlier action has to be back before the raise, or the signal would enter this handler
    // again. The signal stays blocked while the handler runs, since SA_NODEFER is not set, so the
    // raised one waits until the return.
    for (std::size_t i = 0; i < fatal_signals.size(); ++i) {
        if (fatal_signals[i] == signal_number)
            ::sigaction(signal_number, &kept_actions[i], nullptr);
    }
    // Delivered when this handler returns, to the handler that was in force before.
    ::raise(signal_number);
}

// Logs a crash outside a signal handler through `logger` (or nothing without one).
void log_crash_text(Logger* logger, const std::string& crash_text) {
    if (logger == nullptr) return;
    logger->write_report(Level::Error, logging_target,
                         fmt::format("Crash: {}\n{}", crash_text, capture_stack_trace()));
    // The process is about to end without normal clean-up, so the report is flushed here.
    logger->flush();
}

void on_terminate() {
    if (!crash_logged.test_and_set()) {
        try {
            log_crash_text(hooked_logger.load(), uncaught_exception_text());
        } catch (...) {
            // Out of memory while describing the crash: go on to the kept handler.
        }
    }
    // A terminate handler should not return; abort covers one that does, and the case of none. The
    // SIGABRT that follows finds crash_logged set and adds no second report.
    if (kept_terminate != nullptr) kept_terminate();
    std::abort();
}

void use_alternate_stack() {
    stack_t current{};
    // An alternate stack that the thread already has is kept, as other code may rely on it.
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) return;
    stack_t stack{};
    stack.ss_sp = alternate_stack;
    stack.ss_size = sizeof alternate_stack;
    ::sigaltstack(&stack, nullptr);
}

// A null logger still uses up the single installation, and signals then go unreported, so the
// logger has to exist before the first call.
void install_for(Logger* logger) {
    static std::once_flag installed;
    std::call_once(installed, [logger] {
        hooked_logger.store(logger);
        // backtrace() loads its unwinder on first use; do that now, not inside a crash.
        void* frame[1];
        ::backtrace(frame, 1);
        // The logger is stored before any handler goes in, so a crash during the installation
        // already finds it.
        kept_terminate = std::set_terminate(on_terminate);
        use_alternate_stack();
        struct sigaction action {};
        action.sa_sigaction = on_fatal_signal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < fatal_signals.size(); ++i)
            ::sigaction(fatal_signals[i], &action, &kept_actions[i]);
    });
}

}  // namespace

void install_crash_hook() { install_for(installed_logger()); }

void install_crash_hook(Logger& logger) { install_for(&logger); }

void crash(std::string_view message, std::source_location where) {
    try {
        // The text is built before the flag is taken, so running out of memory here does not mark
        // the crash as logged.
        const auto text = panic_text(message, where);
        if (!crash_logged.test_and_set()) {
            Logger* logger = hooked_logger.load();
            log_crash_text(logger != nullptr ? logger : installed_logger(), text);
        }
        write_notice(2, text);
    } catch (...) {
        // Out of memory: exit without the report.
    }
    // _Exit runs no destructors or atexit handlers, which could hang or crash again in a damaged
    // process.
    std::_Exit(crash_exit_code);
}

}  // namespace tovrin::log
