/*
 * Builds the text of a log line: colour choice, escaping of control characters, and the final
 * layout. `append_log_line` does not escape the message itself, so callers must do that first to
 * keep one entry on one line.
 */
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

std::string escape_control_characters(std::string_view text, bool keep_line_feeds) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where `char` is signed, UTF-8 bytes from 0x80 up would be negative and fail the 0x20
        // comparison; the cast keeps them unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 0x20 && byte != 0x7f) || (c == '\n' && keep_line_feeds)) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            // The high half comes first: 0x1b gives '1' and then 'b'.
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

void append_log_line(std::string& out, std::string_view stamp, Level level, std::string_view target,
                     std::string_view message, bool colour) {
    // The spare 40 bytes cover the fixed parts: 5 for the label, 5 for separators and the line
    // break, and 25 for the escapes when colour is on.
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
