#include "app/logging/logger.h"

#include <fmt/format.h>

#include "app/logging/daily_log_file.h"
#include "app/logging/fd_output.h"
#include "app/logging/line_format.h"
#include "app/logging/secret_redaction.h"
#include "core/core_error.h"

namespace tovrin::log {

Logger::Logger(LoggerOptions options) : options_(std::move(options)) {
    const auto now = options_.clock();
    last_utc_offset_.store(local_utc_offset(now).value_or(0), std::memory_order_relaxed);
    if (!options_.log_dir) return;
    auto file = DailyLogFile::open(*options_.log_dir, now, options_.notice_fd);
    if (file.ok()) {
        file_ = std::move(*file);
        return;
    }
    write(Level::Warn, logging_target,
          fmt::format("Could not open the log file in {}: {}", path_text(*options_.log_dir),
                      file.error().text));
}

Logger::~Logger() = default;

bool Logger::enabled(Level level, std::string_view target) const {
    return (file_ != nullptr || options_.console_fd >= 0) && options_.filter.enabled(level, target);
}

void Logger::write(Level level, std::string_view target, std::string_view message) noexcept {
    write_safe(level, target, message, false);
}

void Logger::write_report(Level level, std::string_view target, std::string_view report) noexcept {
    write_safe(level, target, report, true);
}

void Logger::write_safe(Level level, std::string_view target, std::string_view message,
                        bool keep_line_feeds) noexcept {
    try {
        if (!enabled(level, target)) return;
        const auto now = options_.clock();
        std::string stamp;
        if (auto offset = format_log_time(stamp, now))
            last_utc_offset_.store(*offset, std::memory_order_relaxed);
        const auto safe_message =
            escape_control_characters(redact_secrets(message), keep_line_feeds);
        std::string line;
        append_log_line(line, stamp, level, target, safe_message, false);
        if (file_) file_->append(line, now);
        if (options_.console_fd >= 0) {
            if (options_.console_colour) {
                line.clear();
                append_log_line(line, stamp, level, target, safe_message, true);
            }
            write_fully(options_.console_fd, line);
        }
    } catch (...) {
        // Out of memory or a clock that throws: this line is lost.
    }
}

void Logger::flush() noexcept {
    if (file_) file_->sync();
}

std::optional<std::filesystem::path> Logger::current_file() const {
    if (!file_) return std::nullopt;
    return file_->current_path();
}

CrashOutputs Logger::crash_outputs() const {
    const bool passes = options_.filter.enabled(Level::Error, logging_target);
    CrashOutputs outputs;
    if (passes && file_) outputs.file_fd = file_->fd();
    if (passes) outputs.console_fd = options_.console_fd;
    outputs.console_colour = options_.console_colour;
    outputs.utc_offset_seconds = last_utc_offset_.load(std::memory_order_relaxed);
    return outputs;
}

}  // namespace tovrin::log
