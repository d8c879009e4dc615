#include "app/logging/line_format.h"

namespace tovrin::log {

std::string_view level_colour(Level level) {
    switch (level) {
        case Level::Trace:
            return "\x1b[35m";  // magenta
        case Level::Debug:
            return "\x1b[34m";  // blue
        case Level::Info:
            return "\x1b[32m";  // green
        case Level::Warn:
            return "\x1b[33m";  // yellow
        case Level::Error:
            return "\x1b[31m";  // red
    }
    return "";
}

void append_log_line(std::string& out, std::string_view stamp, Level level, std::string_view target,
                     std::string_view message, bool colour) {
    out.reserve(out.size() + stamp.size() + target.size() + message.size() + 40);
    const auto painted = [&](std::string_view escape, std::string_view text) {
        if (colour) out += escape;
        out += text;
        if (colour) out += colour_reset;
    };
    painted(colour_dim, stamp);
    out += ' ';
    painted(level_colour(level), level_label(level));
    out += ' ';
    painted(colour_dim, target);
    out += ": ";
    out += message;
    out += '\n';
}

}  // namespace tovrin::log
