/*
 * Cuts a page message first and escapes it afterwards, so the limit counts the page's own
 * characters and no escape is split: 4000 line feeds become 8000 characters in the log.
 */
#include "app/commands/shell/page_log.h"

#include "core/text/utf8.h"

namespace tovrin::app {

std::string page_log_message(std::string_view message) {
    const std::string kept = is_valid_utf8(message)
                                 ? take_chars(message, page_log_chars_kept)
                                 : take_chars(valid_utf8(message), page_log_chars_kept);
    std::string escaped;
    escaped.reserve(kept.size());
    for (const char c : kept) {
        if (c == '\n')
            escaped += "\\n";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace tovrin::app
