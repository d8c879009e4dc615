#include "app/logging/log_setup.h"

#include <cstdlib>
#include <mutex>

#include <fmt/format.h>
#include <unistd.h>

#include "app/logging/level_filter.h"
#include "app/logging/log.h"
#include "app/logging/log_files.h"
#include "core/core_error.h"
#include "core/log/core_log.h"
#include "core/platform/os.h"

namespace tovrin::log {

namespace {

// The product name and version, as the build states them.
constexpr std::string_view product_and_version = "Tovrin 3.0.2";

constexpr std::string_view os_name(Os os) {
    switch (os) {
        case Os::Windows:
            return "windows";
        case Os::Macos:
            return "macos";
        case Os::Linux:
            return "linux";
    }
    return "unknown";
}

constexpr std::string_view architecture_name() {
#if defined(__x86_64__) || defined(_M_X64)
    return "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
    return "aarch64";
#else
    return "unknown";
#endif
}

}  // namespace

bool console_colour_wanted(const char* no_color_value) {
    return no_color_value == nullptr || no_color_value[0] == '\0';
}

LoggerOptions process_logger_options(const std::filesystem::path& manager_dir,
                                     bool detailed_logging, const char* filter_value,
                                     const char* no_color_value) {
    LoggerOptions options;
    options.log_dir = log_folder(manager_dir);
    options.filter = choose_level_filter(filter_value, detailed_logging);
    options.console_fd = STDOUT_FILENO;
    options.console_colour = console_colour_wanted(no_color_value);
    options.notice_fd = STDERR_FILENO;
    return options;
}

void install_core_log_sink() {
    core_log::install_sink([](core_log::Level level, std::string_view target,
                              const std::string& text) {
        switch (level) {
            case core_log::Level::Debug: return debug(target, "{}", text);
            case core_log::Level::Info: return info(target, "{}", text);
            case core_log::Level::Warn: return warn(target, "{}", text);
            case core_log::Level::Error: return error(target, "{}", text);
        }
    });
}

Status init_logging(const std::filesystem::path& manager_dir, bool detailed_logging) {
    static std::once_flag once;
    std::call_once(once, [&] {
        // Lives until the process ends: the crash hook and other threads may log at any time.
        auto* logger = new Logger(process_logger_options(
            manager_dir, detailed_logging, std::getenv(filter_variable), std::getenv("NO_COLOR")));
        detail::install_process_logger(logger);
        install_core_log_sink();
    });
    return ok_status;
}

std::string start_line_text(long pid, std::string_view os_name, std::string_view architecture,
                            long utc_offset_seconds, bool detailed_logging) {
    return fmt::format(
        "===== {} starting (pid {}) on {} {}, local time is UTC{}, detailed logging {} =====",
        product_and_version, pid, os_name, architecture, utc_offset_text(utc_offset_seconds),
        detailed_logging ? "on" : "off");
}

void log_start_lines(const std::filesystem::path& manager_dir, bool detailed_logging) {
    const long offset = local_utc_offset(Clock::now()).value_or(0);
    info(logging_target, "{}",
         start_line_text(static_cast<long>(::getpid()), os_name(current_os()), architecture_name(),
                         offset, detailed_logging));
    info(logging_target, "Log folder: {}", path_text(log_folder(manager_dir)));
}

}  // namespace tovrin::log
